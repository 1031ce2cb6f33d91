/*
 * Holds the logged-in operator's row and answers rights and password questions for it. Load fills
 * the fields from the database, and CheckPassword and Authenticate compare a typed password with
 * the stored value. ChangePassword and SaveMenus write the database before the cached field. The
 * free HasRight and CheckRight go through CurrentOperator, so rights are denied while nobody is
 * logged in.
 */
#include "admin/operator.h"

#include "admin/passwordhash.h"
#include "admin/rights.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"

TOperator* CurrentOperator = nullptr;
bool ShowPrices = false;

namespace {

const QString kBuiltInOperator = QStringLiteral("sa");

// An update that found no row must not pass for a success: the operator was deleted meanwhile.
void requireRow(int rowsAffected, const QString& loginId) {
  if (rowsAffected == 0) throw EError(QStringLiteral("找不到操作员 \"%1\".").arg(loginId));
}

}  // namespace

void TOperator::Load(const QString& loginId) {
  SharedRecordSet->Open(
      QStringLiteral("select LoginId,Password,Name,Contact,Note,Rights,Menus from operator where LoginId=:LoginId"),
      {DBParam(QStringLiteral("LoginId"), loginId)});
  TDataSet* ds = SharedRecordSet->DataSet();
  // Anything but exactly one matching row leaves the operator cleared, so a later CheckPassword
  // fails on the empty login name.
  if (ds->RecordCount() == 1) {
    loginId_ = ds->FieldByName(QStringLiteral("LoginId"))->AsString();
    password_ = ds->FieldByName(QStringLiteral("Password"))->AsString();
    name_ = ds->FieldByName(QStringLiteral("Name"))->AsString();
    contact_ = ds->FieldByName(QStringLiteral("Contact"))->AsString();
    note_ = ds->FieldByName(QStringLiteral("Note"))->AsString();
    rights_ = ds->FieldByName(QStringLiteral("Rights"))->AsString();
    menus_ = ds->FieldByName(QStringLiteral("Menus"))->AsString();
  } else {
    Clear();
  }
  ds->Close();
}

void TOperator::Clear() { *this = TOperator(); }

bool TOperator::CheckPassword(const QString& password) const {
  // A cleared operator never authenticates, whatever password is typed.
  if (loginId_.isEmpty()) return false;
  if (IsPasswordHash(password_)) return VerifyPassword(password, password_);
  return password == password_;  // a value stored as typed, by an older version
}

bool TOperator::Authenticate(const QString& password) {
  if (!CheckPassword(password)) return false;
  // The upgrade writes a new hash; if the row has gone, requireRow's EError leaves this call.
  if (!IsPasswordHash(password_)) ChangePassword(password);
  return true;
}

bool TOperator::HasRight(int n) const { return loginId_ == kBuiltInOperator || RightsContain(rights_, n); }

bool TOperator::CheckRight(int n, bool abortIfDenied) const {
  if (HasRight(n)) return true;
  ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(n));
  if (abortIfDenied) Abort();
  return false;
}

void TOperator::ChangePassword(const QString& newPassword) {
  // Hashed before the update; password_ changes only after requireRow confirmed that a row was
  // written.
  const QString stored = HashPassword(newPassword);
  requireRow(Database->ExecSQL(QStringLiteral("update operator set Password=:Password where LoginId=:LoginId"),
                               {DBParam(QStringLiteral("Password"), stored),
                                DBParam(QStringLiteral("LoginId"), loginId_)}),
             loginId_);
  password_ = stored;
}

void TOperator::SaveMenus(const QString& menus) {
  // No row changes when nobody is logged in (a login cancelled at start): nothing to keep then.
  Database->Execute(QStringLiteral("update operator set Menus=:Menus where LoginId=:LoginId"),
                    {DBParam(QStringLiteral("Menus"), menus), DBParam(QStringLiteral("LoginId"), loginId_)});
  menus_ = menus;
}

bool HasRight(int n) { return CurrentOperator && CurrentOperator->HasRight(n); }

bool CheckRight(int n, bool abortIfDenied) {
  if (CurrentOperator) return CurrentOperator->CheckRight(n, abortIfDenied);
  // Without a logged-in operator an empty TOperator is asked: its login name is not sa and its
  // rights text is empty, so the refusal is shown and, with abortIfDenied, the command aborts.
  return TOperator().CheckRight(n, abortIfDenied);
}
