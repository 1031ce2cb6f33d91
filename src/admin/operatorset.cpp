/*
 * Keeps the operators list in memory and writes every change to table operator before mirroring it
 * in the held rows. Insert and Update hash the typed password with HashPassword. setRow copies the
 * remaining columns into the current held row and posts it. Update and Delete carry LoginId<>'sa'
 * in their SQL, so the built-in operator stays untouched even if its name is passed.
 */
#include "admin/operatorset.h"

#include "admin/passwordhash.h"
#include "data/sql/database.h"
#include "data/sql/dbrefusal.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"

TOperatorSet::TOperatorSet(QObject* parent) : TRecordSet(parent) {
  loginIdFld_ = AddField(TFieldType::String, QStringLiteral("LoginId"), QStringLiteral("登陆名"), true, 20);
  passwordFld_ = AddField(TFieldType::String, QStringLiteral("Password"), QStringLiteral("密码"), false, 20);
  nameFld_ = AddField(TFieldType::String, QStringLiteral("Name"), QStringLiteral("姓名"), true, 20);
  contactFld_ = AddField(TFieldType::String, QStringLiteral("Contact"), QStringLiteral("联系方式"), true, 20);
  noteFld_ = AddField(TFieldType::String, QStringLiteral("Note"), QStringLiteral("备注"), true, 20);
  rightsFld_ = AddField(TFieldType::Memo, QStringLiteral("Rights"), QStringLiteral("权限"), true);
  // The password column is left out on purpose (see the header). The built-in operator is
  // neither listed nor ever changed or deleted through this set.
  Open(QStringLiteral("select LoginId,Name,Contact,Note,Rights from operator where LoginId<>'sa' order by LoginId"));
}

void TOperatorSet::Insert(const QString& loginId, const QString& password, const QString& rights,
                          const QString& note, const QString& contact, const QString& name) {
  // The built-in "sa" is not in the list but its name is taken all the same.
  if (SharedRecordSet->Open(QStringLiteral("select 1 from operator where LoginId=:LoginId"),
                            {DBParam(QStringLiteral("LoginId"), loginId)}) > 0)
    throw EInputError(QStringLiteral("该登录名已经存在."));
  ExplainRefusals(*query_, [&] {
    Database->Execute(
        QStringLiteral("insert into operator(LoginId,Password,Name,Contact,Note,Rights)"
                       "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
        {DBParam(QStringLiteral("LoginId"), loginId), DBParam(QStringLiteral("Password"), HashPassword(password)),
         DBParam(QStringLiteral("Name"), name), DBParam(QStringLiteral("Contact"), contact),
         DBParam(QStringLiteral("Note"), note), DBParam(QStringLiteral("Rights"), rights)});
  });
  // The new row is appended to the held list only after the insert succeeded; setRow posts it.
  query_->Append();
  loginIdFld_->SetAsString(loginId);
  setRow(rights, note, contact, name);
}

void TOperatorSet::Update(const QString& loginId, const QString& password, const QString& rights,
                          const QString& note, const QString& contact, const QString& name) {
  TDBParameters params = {DBParam(QStringLiteral("Name"), name), DBParam(QStringLiteral("Contact"), contact),
                          DBParam(QStringLiteral("Note"), note), DBParam(QStringLiteral("Rights"), rights),
                          DBParam(QStringLiteral("LoginId"), loginId)};
  QString sql = QStringLiteral("update operator set Name=:Name,Contact=:Contact,Note=:Note,Rights=:Rights");
  // An empty password leaves the Password column out of the statement, so the stored hash stays; a
  // name-only edit, for example, sends five parameters.
  if (!password.isEmpty()) {
    sql += QStringLiteral(",Password=:Password");
    params.append(DBParam(QStringLiteral("Password"), HashPassword(password)));
  }
  sql += QStringLiteral(" where LoginId=:LoginId and LoginId<>'sa'");
  // Another administrator may have deleted the operator meanwhile; that is no success.
  int written = 0;
  ExplainRefusals(*query_, [&] { written = Database->ExecSQL(sql, params); });
  // Zero rows also results when sa is named, since the where clause excludes it.
  if (written == 0) throw EError(QStringLiteral("找不到操作员 \"%1\".").arg(loginId));
  // A row missing from the held list is written to the database but not mirrored.
  if (!LocateLoginId(loginId)) return;
  query_->Edit();
  setRow(rights, note, contact, name);
}

void TOperatorSet::Delete(const QString& loginId) {
  Database->Execute(QStringLiteral("delete from operator where LoginId=:LoginId and LoginId<>'sa'"),
                    {DBParam(QStringLiteral("LoginId"), loginId)});
  // The held row goes whether or not the database delete found a row, so a row removed elsewhere
  // leaves the list too.
  if (LocateLoginId(loginId)) query_->Delete();
}

bool TOperatorSet::LocateLoginId(const QString& loginId) {
  // A closed set finds nothing.
  return query_->Active() && query_->Locate(QStringLiteral("LoginId"), loginId);
}

void TOperatorSet::setRow(const QString& rights, const QString& note, const QString& contact, const QString& name) {
  nameFld_->SetAsString(name);
  contactFld_->SetAsString(contact);
  noteFld_->SetAsString(note);
  rightsFld_->SetAsString(rights);
  // Post completes the Append or Edit the caller started.
  query_->Post();
}
