/*
 * Loads and saves the single company profile row through the shared record set and Database. Load
 * and Save both look the row up by the current Id. Save first checks whether that row exists to
 * choose between update and insert, and passes the same nine named parameters to either statement.
 */
#include "admin/company.h"

#include "data/sql/database.h"
#include "data/inifile.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"

TCompany* Company = nullptr;

void TCompany::Load() {
  SharedRecordSet->Open(QStringLiteral("select * from Company where Id=:Id"), {DBParam(QStringLiteral("Id"), Id)});
  TDataSet* ds = SharedRecordSet->DataSet();
  // Only exactly one row copies values into the fields; with no row (no profile yet) every field
  // keeps its current value, Id included.
  if (ds->RecordCount() == 1) {
    Id = ds->FieldByName(QStringLiteral("Id"))->AsInteger();
    CompanyName = ds->FieldByName(QStringLiteral("CompanyName"))->AsString();
    Manager = ds->FieldByName(QStringLiteral("Manager"))->AsString();
    Tel = ds->FieldByName(QStringLiteral("Tel"))->AsString();
    Fax = ds->FieldByName(QStringLiteral("Fax"))->AsString();
    Address = ds->FieldByName(QStringLiteral("Address"))->AsString();
    Zip = ds->FieldByName(QStringLiteral("Zip"))->AsString();
    Profile = ds->FieldByName(QStringLiteral("Profile"))->AsString();
    Updated = ds->FieldByName(QStringLiteral("Updated"))->AsBoolean();
  }
  // Closing returns the shared record set to an idle state for its next user.
  ds->Close();
}

bool TCompany::IsSet() const { return TIniFile::Encode(CompanyName).size() >= 8; }

void TCompany::Save() {
  SharedRecordSet->Open(QStringLiteral("select 1 from Company where Id=:Id"), {DBParam(QStringLiteral("Id"), Id)});
  const bool exists = SharedRecordSet->DataSet()->RecordCount() == 1;
  // The existence check is closed before the write, so the shared record set is not left open
  // while Execute runs.
  SharedRecordSet->DataSet()->Close();
  const TDBParameters params = {
      DBParam(QStringLiteral("Id"), Id),           DBParam(QStringLiteral("CompanyName"), CompanyName),
      DBParam(QStringLiteral("Manager"), Manager), DBParam(QStringLiteral("Tel"), Tel),
      DBParam(QStringLiteral("Fax"), Fax),         DBParam(QStringLiteral("Address"), Address),
      DBParam(QStringLiteral("Zip"), Zip),         DBParam(QStringLiteral("Profile"), Profile),
      DBParam(QStringLiteral("Updated"), Updated)};
  // The same parameter list serves both statements; the update matches on Id, while the insert
  // stores Id as a column.
  if (exists)
    Database->Execute(QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,Tel=:Tel,Fax=:Fax,"
                                     "Address=:Address,Zip=:Zip,Profile=:Profile,Updated=:Updated where Id=:Id"),
                      params);
  else
    Database->Execute(QStringLiteral("insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated)"
                                     "values(:Id,:CompanyName,:Manager,:Tel,:Fax,:Address,:Zip,:Profile,:Updated)"),
                      params);
}
