/*
 * Reads and writes one document header of a kind's table. Navigation goes by Id through
 * SharedRecordSet. A save inserts (new key and number) or updates under the RowVer version check.
 * SaveCommitted or SaveRolledBack must then follow: keyGiven_ and savedVersion_ carry what the
 * save did until the transaction ends. Approval writes Checkman, CheckTime and RowVer itself and
 * posts at once.
 */
#include "documents/billheader.h"

#include "admin/operator.h"
#include "data/errors.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/dbrefusal.h"
#include "data/sql/doccode.h"
#include "data/sql/rowversion.h"
#include "documents/billfields.h"

// A null keeps its type, so the bound parameter is a typed null rather than an untyped one.
QVariant ValueOrNull(const TField* field, QMetaType::Type type) {
  return field->IsNull() ? QVariant(QMetaType(type)) : field->Value();
}

TBillHeader::TBillHeader(TBillKindId kind, QObject* parent) : TQuerySet(parent), kind_(BillKind(kind)) {
  const TBillLeadFields lead = AddBillLeadFields(*this);
  IdFld = lead.Id;
  CodeFld = lead.Code;
  BizDateFld = lead.BizDate;
  SignIdFld = new TSignIdFld(query_, kind, this);
}

void TBillHeader::addTailFields() {
  const TBillTailFields tail = AddBillTailFields(*this);
  BillmanFld = tail.Billman;
  BillTimeFld = tail.BillTime;
  CheckmanFld = tail.Checkman;
  CheckTimeFld = tail.CheckTime;
  NotesFld = tail.Notes;
  RowVerFld = AddField(TFieldType::Integer, QStringLiteral("RowVer"), QStringLiteral("RowVer"), false);
}

QString TBillHeader::selectSql() const { return QStringLiteral("select * from %1 where Id=:Id").arg(kind_.HeaderTable); }

bool TBillHeader::OpenById(int id) {
  // A freshly loaded document holds no key given by an unfinished insert.
  keyGiven_ = false;
  return Open(selectSql(), {DBParam(QStringLiteral("Id"), id)}) == 1;
}

int TBillHeader::MaxId() {
  SharedRecordSet->Open(QStringLiteral("select max(Id) from %1").arg(kind_.HeaderTable));
  // max(Id) of an empty table is null, which toInt reads as 0.
  return SharedRecordSet->Value0().toInt();
}

int TBillHeader::scalarId(const QString& sql, int id) {
  SharedRecordSet->Open(sql, {DBParam(QStringLiteral("Id"), id)});
  const QVariant v = SharedRecordSet->Value0();
  // No neighbour keeps the current Id. At Id 5 with no later document, NextId returns 5.
  return v.isNull() ? id : v.toInt();
}

int TBillHeader::PriorId() {
  if (!HasRecord()) return MaxId();
  return scalarId(QStringLiteral("select max(Id) from %1 where Id<:Id").arg(kind_.HeaderTable), CurrentId());
}

int TBillHeader::NextId() {
  if (!HasRecord()) return MaxId();
  return scalarId(QStringLiteral("select min(Id) from %1 where Id>:Id").arg(kind_.HeaderTable), CurrentId());
}

bool TBillHeader::HasRecord() const {
  // A header being inserted counts as a record even though no row is stored yet.
  return query_->Active() && (query_->State() == TDataSetState::Insert || !query_->IsEmpty());
}

int TBillHeader::CurrentId() const { return HasRecord() ? IdFld->AsInteger() : 0; }

// Approval is shown by a non-empty approver. Empty and null both read as not approved.
bool TBillHeader::Checked() const { return HasRecord() && !CheckmanFld->AsString().isEmpty(); }

TDBParameters TBillHeader::commonValues() const {
  return {DBParam(QStringLiteral("BizDate"), ValueOrNull(BizDateFld, QMetaType::QDateTime)),
          DBParam(QStringLiteral("SignId"), SignIdFld->Field->AsInteger()),
          DBParam(QStringLiteral("Notes"), ValueOrNull(NotesFld, QMetaType::QString))};
}

bool TBillHeader::SaveHeader() {
  FlushEdits();
  if (!HasRecord()) return false;
  checkComplete();
  // The header must be editable, because the insert writes the new Id and Code into it.
  if (query_->State() == TDataSetState::Browse) query_->Edit();
  return IdFld->AsInteger() == 0 ? insertHeader() : updateHeader();
}

QString TBillHeader::newCode() const {
  return numberingDay_.isValid() ? NewDocCode(kind_.Prefix, kind_.HeaderTable, numberingDay_)
                                 : NewDocCode(kind_.Prefix, kind_.HeaderTable);
}

bool TBillHeader::insertHeader() {
  const int id = SharedRecordSet->NextKey(kind_.HeaderTable);
  const QString code = newCode();
  const TDBParameters values = TDBParameters{DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code),
                                             DBParam(QStringLiteral("Billman"), ValueOrNull(BillmanFld, QMetaType::QString)),
                                             DBParam(QStringLiteral("BillTime"), ValueOrNull(BillTimeFld, QMetaType::QDateTime))} +
                               commonValues() + ownValues();
  int written = 0;
  // Exactly one written row counts as success; anything else returns false.
  ExplainRefusals(*query_, [&] { written = Database->ExecSQL(insertSql(), values); });
  if (written != 1) return false;
  IdFld->SetAsInteger(id);
  CodeFld->SetAsString(code);
  // The key and number are set in memory before the commit. keyGiven_ lets SaveRolledBack take
  // them back.
  keyGiven_ = true;
  savedVersion_ = 1;
  return true;
}

bool TBillHeader::updateHeader() {
  const int id = IdFld->AsInteger();
  const int version = LoadedRowVersion(RowVerFld);
  const TDBParameters values = TDBParameters{DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("RowVer"), version)} +
                               commonValues() + ownValues();
  int written = 0;
  ExplainRefusals(*query_, [&] { written = Database->ExecSQL(updateSql(), values); });
  // No row matched Id and RowVer. RaiseIfOvertaken is given the table, Id and text for that case;
  // otherwise the save reports false.
  if (written != 1) {
    RaiseIfOvertaken(kind_.HeaderTable, id, kDocumentChangedText);
    return false;
  }
  // Taken over only when the whole save commits: after a rollback the stored version is the
  // loaded one again.
  savedVersion_ = version + 1;
  return true;
}

void TBillHeader::SaveCommitted() {
  keyGiven_ = false;
  // With a version of 3 loaded, the update matched RowVer 3 and stored 4, so the field is set to 4
  // here. This keeps the next save's check in step.
  if (savedVersion_ > 0 && HasRecord()) {
    if (query_->State() == TDataSetState::Browse) query_->Edit();
    RowVerFld->SetAsInteger(savedVersion_);
  }
  savedVersion_ = 0;
  const TDataSetState state = query_->State();
  // Posting ends the edit, so the saved document reads as unmodified.
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) query_->Post();
}

void TBillHeader::SaveRolledBack() {
  savedVersion_ = 0;
  // Only a key given by this save's insert is cleared. An updated document keeps its Id.
  if (!keyGiven_) return;
  keyGiven_ = false;
  if (!HasRecord()) return;
  if (query_->State() == TDataSetState::Browse) query_->Edit();
  // With Id and Code cleared, the next save inserts again with a fresh key and number.
  IdFld->Clear();
  CodeFld->Clear();
}

bool TBillHeader::SetChecked(bool approve) {
  if (!HasRecord()) return false;
  // An empty approver would count the document in the sums while showing it as not approved.
  if (approve && CurrentOperator->LoginId().isEmpty()) throw EError(QStringLiteral("没有登录的操作员, 不能审核."));
  const QVariant man = approve ? QVariant(CurrentOperator->LoginId()) : QVariant(QMetaType(QMetaType::QString));
  const QVariant time = approve ? QVariant(Database->ServerDate()) : QVariant(QMetaType(QMetaType::QDateTime));
  // Only the document as it was loaded is approved: one another operator has changed since
  // (its lines, or approved it already) is refused.
  const int version = LoadedRowVersion(RowVerFld);
  const int written = Database->ExecSQL(
      QStringLiteral("update %1 set Checkman=:Checkman, CheckTime=:CheckTime, RowVer=RowVer+1 where Id=:Id and RowVer=:RowVer")
          .arg(kind_.HeaderTable),
      {DBParam(QStringLiteral("Checkman"), man), DBParam(QStringLiteral("CheckTime"), time),
       DBParam(QStringLiteral("Id"), CurrentId()), DBParam(QStringLiteral("RowVer"), version)});
  // The version check refused the update, the same way as in updateHeader.
  if (written != 1) {
    RaiseIfOvertaken(kind_.HeaderTable, CurrentId(), kDocumentChangedText);
    return false;
  }
  // The stored change is mirrored in memory, with the new RowVer, and posted. A later save then
  // checks against the right version.
  if (query_->State() == TDataSetState::Browse) query_->Edit();
  CheckmanFld->SetValue(man);
  CheckTimeFld->SetValue(time);
  RowVerFld->SetAsInteger(version + 1);
  query_->Post();
  return true;
}

bool TBillHeader::DeleteById(int id) {
  // True only when exactly one row was deleted.
  return Database->ExecSQL(QStringLiteral("delete from %1 where Id=:Id").arg(kind_.HeaderTable),
                           {DBParam(QStringLiteral("Id"), id)}) == 1;
}
