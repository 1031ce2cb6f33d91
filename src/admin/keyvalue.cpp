/*
 * Serves typed settings from table keyvalue by integer key. locate positions the held record set
 * on the key's row, creating the row when it is missing. write updates both the database row and
 * the held row. Reads come from the held rows once the set is open.
 */
#include "admin/keyvalue.h"

#include "data/sql/database.h"
#include "data/errors.h"

TKeyValue2* Settings = nullptr;

namespace {

// An empty text, as opposed to a null one: a setter stores '' and never NULL in Vstr.
QString emptyText(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

TKeyValue2::TKeyValue2(QObject* parent) : TRecordSet(parent) {
  keyIdFld_ = AddField(TFieldType::Integer, QStringLiteral("KeyId"), QString(), true);
  vintFld_ = AddField(TFieldType::Integer, QStringLiteral("Vint"), QString(), true);
  vstrFld_ = AddField(TFieldType::Memo, QStringLiteral("Vstr"), QString(), true);
  vfloatFld_ = AddField(TFieldType::Float, QStringLiteral("Vfloat"), QString(), true);
  vboolFld_ = AddField(TFieldType::Boolean, QStringLiteral("Vbool"), QString(), true);
}

int TKeyValue2::GetInt(int key) {
  locate(key);
  return vintFld_->AsInteger();
}

QString TKeyValue2::GetStr(int key) {
  locate(key);
  return vstrFld_->AsString();
}

bool TKeyValue2::GetBool(int key) {
  locate(key);
  return vboolFld_->AsBoolean();
}

void TKeyValue2::SetInt(int key, int v) { write(key, QString(), v, 0, true); }
void TKeyValue2::SetStr(int key, const QString& s) { write(key, s, 0, 0, true); }
void TKeyValue2::SetBool(int key, bool b) { write(key, QString(), 0, 0, b); }

void TKeyValue2::locate(int key) {
  // Two passes: when the key is missing, the row is inserted and the set closed, so the second
  // pass reopens it with the new row; a key still missing then raises EError.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!query_->Active()) Open(QStringLiteral("select * from keyvalue"));
    if (query_->Locate(QStringLiteral("KeyId"), key)) return;
    query_->Close();
    Database->Execute(QStringLiteral("insert into keyvalue(KeyId) values (:KeyId)"), {DBParam(QStringLiteral("KeyId"), key)});
  }
  throw EError(QStringLiteral("找不到设置项 %1.").arg(key));
}

void TKeyValue2::write(int key, const QString& text, int i, double f, bool b) {
  const QString s = emptyText(text);
  // Creating a missing row and writing the value belong together.
  try {
    InTransaction([&] {
      locate(key);
      Database->Execute(
          QStringLiteral("update keyvalue set Vstr=:Vstr, Vint=:Vint, Vfloat=:Vfloat, Vbool=:Vbool where KeyId=:KeyId"),
          {DBParam(QStringLiteral("Vstr"), s), DBParam(QStringLiteral("Vint"), i), DBParam(QStringLiteral("Vfloat"), f),
           DBParam(QStringLiteral("Vbool"), b), DBParam(QStringLiteral("KeyId"), key)});
    });
  } catch (...) {
    // The held rows may include one the rollback removed: read them afresh next time.
    query_->Close();
    throw;
  }
  // Runs only after the transaction succeeded; locate left the set on the key's row, which now
  // receives the same values as the database.
  query_->Edit();
  vstrFld_->SetAsString(s);
  vintFld_->SetAsInteger(i);
  vfloatFld_->SetAsFloat(f);
  vboolFld_->SetAsBoolean(b);
  query_->Post();
}
