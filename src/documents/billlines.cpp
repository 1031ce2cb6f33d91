/*
 * Implements the shared line set: loading the lines of a header, marking lines removed, and
 * writing the working copy in one pass inside the caller's transaction. Every pass over all lines
 * runs inside a TAllLinesPass, which lifts the filter that hides removed lines, holds back display
 * updates, and afterwards restores both the filter and the current line. The before-post hook
 * records edited lines in changed_. SaveLines records in keysGiven_ each line it gives a dlId.
 * SaveCommitted or SaveRolledBack must then follow, to drop the removed lines or to hand the dlIds
 * back.
 */
#include "documents/billlines.h"

#include "data/errors.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/dbrefusal.h"
#include "documents/billheader.h"

namespace {

// Hides lines marked removed (DeleId 0); new lines carry 1 and stored lines a positive value, so
// both are shown.
const QString kPresentLines = QStringLiteral("DeleId > 0");

// Display updates wait until a pass over the lines is over, however it ends.
class TControlsOff {
public:
  explicit TControlsOff(TDataSet* ds) : ds_(ds) { ds_->DisableControls(); }
  ~TControlsOff() { ds_->EnableControls(); }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

private:
  TDataSet* ds_;
};

// A pass over every line, removed ones included; afterwards the removed lines are hidden again
// and the line that was current is current again when it is still shown.
class TAllLinesPass {
public:
  TAllLinesPass(TDataSet* ds, const QString& filter) : ds_(ds), quiet_(ds), filter_(filter), current_(ds->GetBookmark()) {
    ds_->SetFiltered(false);
  }
  // The body runs before the members are destroyed, so quiet_ re-enables controls only after the
  // filter is back and the cursor is on its old line: the display refreshes once, with the final
  // state.
  ~TAllLinesPass() {
    ds_->SetFilter(filter_);
    ds_->SetFiltered(true);
    // A negative bookmark is not restored. A line deleted during the pass fails BookmarkValid, so
    // the cursor then stays wherever the filter left it.
    if (current_ >= 0 && ds_->BookmarkValid(current_)) ds_->GotoBookmark(current_);
  }
  TAllLinesPass(const TAllLinesPass&) = delete;
  TAllLinesPass& operator=(const TAllLinesPass&) = delete;

private:
  TDataSet* ds_;
  TControlsOff quiet_;
  QString filter_;
  TBookmark current_;
};

}  // namespace

TBillLines::TBillLines(TBillKindId kind, QObject* parent) : TQuerySet(parent), kind_(BillKind(kind)) {
  DeleIdFld = AddField(TFieldType::Integer, QStringLiteral("DeleId"), QString(), false);
  dlIdFld = AddField(TFieldType::Integer, QStringLiteral("dlId"), QStringLiteral("dlId"), true);
  // The key decides which stored line a save writes to.
  dlIdFld->SetReadOnly(true);
  // Fires for every post, including this class's own. Only posts in Edit state are recorded, so a
  // freshly appended line is not marked. The Edit/Post that stores a new dlId does mark it, until
  // SaveCommitted clears the set.
  query_->OnBeforePost = [this](TDataSet& q) {
    if (q.State() == TDataSetState::Edit) changed_.insert(q.GetBookmark());
    CalcFund();
  };
}

void TBillLines::addAmountFields() {
  QtyFld = AddField(TFieldType::Float, QStringLiteral("Qty"), QStringLiteral("数量"), true);
  PriceFld = AddField(TFieldType::Float, QStringLiteral("Price"), QStringLiteral("单价"), true);
  FundFld = AddField(TFieldType::Float, QStringLiteral("Fund"), QStringLiteral("金额"), true);
  dlNoteFld = AddField(TFieldType::WideString, QStringLiteral("dlNote"), QStringLiteral("备注"), true, 50);
}

TField* TBillLines::addItemText(const QString& name, const QString& caption, int size) {
  TField* f = AddField(TFieldType::WideString, name, caption, true, size);
  f->SetReadOnly(true);
  return f;
}

void TBillLines::showPresentLines() {
  query_->SetFilter(kPresentLines);
  query_->SetFiltered(true);
}

void TBillLines::OpenByMaster(int mastId) {
  mastId_ = mastId;
  keysGiven_.clear();
  changed_.clear();
  Open(selectSql(), {DBParam(QStringLiteral("MastId"), mastId)});
  showPresentLines();
}

void TBillLines::AppendLine() {
  query_->Append();
  DeleIdFld->SetAsInteger(1);
}

// The product is rounded through a two-decimal string: 3 × 0.333 gives "1.00", so Fund becomes
// 1.0. A zero in either field leaves an amount typed by hand untouched.
void TBillLines::CalcFund() {
  const double qty = QtyFld->AsFloat();
  const double price = PriceFld->AsFloat();
  if (qty == 0 || price == 0) return;
  FundFld->SetAsFloat(QString::number(qty * price, 'f', 2).toDouble());
}

// Bookmarks are gathered first, so callers can move, edit or delete lines without disturbing the
// walk.
QList<TBookmark> TBillLines::allLines() {
  QList<TBookmark> lines;
  for (query_->First(); !query_->Eof(); query_->Next()) lines << query_->GetBookmark();
  return lines;
}

// The header Id comes from the caller rather than mastId_, so a new header's lines are written
// under the Id SaveHeader has just given.
TDBParameters TBillLines::lineValues(int mastId) const {
  return {DBParam(QStringLiteral("MastId"), mastId),
          DBParam(itemIdFld_->FieldName(), itemIdFld_->AsInteger()),
          DBParam(QStringLiteral("Qty"), ValueOrNull(QtyFld, QMetaType::Double)),
          DBParam(QStringLiteral("Price"), ValueOrNull(PriceFld, QMetaType::Double)),
          DBParam(QStringLiteral("Fund"), ValueOrNull(FundFld, QMetaType::Double)),
          DBParam(QStringLiteral("dlNote"), dlNoteFld->AsString())};
}

// Chooses by state: a removed line is deleted by its dlId, a stored line is updated only when it
// is in changed_, and a new line is inserted under lastId + 1. lastId carries over the whole pass:
// if NextKey answers 41, lastId starts at 40 and three new lines get 41, 42 and 43.
void TBillLines::writeLine(int mastId, int& lastId) {
  const QString& table = kind_.LinesTable;
  const QString item = itemIdFld_->FieldName();
  const int dlId = dlIdFld->AsInteger();
  if (DeleIdFld->AsInteger() == 0) {
    // A line removed before it was ever stored has no row to delete.
    if (dlId != 0)
      Database->ExecSQL(QStringLiteral("delete from %1 where dlId=:dlId").arg(table), {DBParam(QStringLiteral("dlId"), dlId)});
    return;
  }
  if (dlId != 0) {
    // A stored line not posted in Edit state since it was loaded or last committed is not written
    // again.
    if (!changed_.contains(query_->GetBookmark())) return;
    Database->ExecSQL(QStringLiteral("update %1 set MastId=:MastId, %2=:%2, Qty=:Qty, Price=:Price, Fund=:Fund, "
                                     "dlNote=:dlNote where dlId=:dlId")
                          .arg(table, item),
                      lineValues(mastId) << DBParam(QStringLiteral("dlId"), dlId));
    return;
  }
  // One look-up per pass: the new lines of one save get consecutive ids in loading order.
  if (lastId < 0) lastId = SharedRecordSet->NextKey(table, QStringLiteral("dlId")) - 1;
  const int newId = lastId + 1;
  const int inserted = Database->ExecSQL(
      QStringLiteral("insert into %1(dlId, MastId, %2, Qty, Price, Fund, dlNote)values(:dlId,:MastId,:%2,:Qty,:Price,:Fund,:dlNote)")
          .arg(table, item),
      lineValues(mastId) << DBParam(QStringLiteral("dlId"), newId));
  // When no row was inserted, neither lastId nor the line changes: the next new line tries the
  // same id, and this one stays new.
  if (inserted != 1) return;
  lastId = newId;
  // Writing the dlId into the working copy makes a later save update the line instead of inserting
  // it again. The bookmark lets SaveRolledBack clear that dlId if the transaction fails.
  query_->Edit();
  dlIdFld->SetAsInteger(newId);
  query_->Post();
  keysGiven_ << query_->GetBookmark();
}

void TBillLines::saveLine(int mastId, int& lastId) {
  // The line's keys have no caption of their own in the grid.
  const QHash<QString, QString> keyCaptions = {{QStringLiteral("MaterialId"), QStringLiteral("物料")},
                                               {QStringLiteral("TouchanId"), QStringLiteral("投产单")},
                                               {QStringLiteral("MastId"), QStringLiteral("单据")}};
  // ExplainRefusals runs the write and reports a refusal of the database against this query's
  // fields; the map supplies names for the key columns.
  ExplainRefusals(*query_, [&] { writeLine(mastId, lastId); }, keyCaptions);
}

// savingMastId_ is set before the early return, so SaveCommitted moves MastId() to the saved
// header even when no lines are open. A line still being edited is posted first, so it is written,
// with its amount calculated, in this pass.
bool TBillLines::SaveLines(int mastId) {
  savingMastId_ = mastId;
  if (!query_->Active()) return true;
  FlushEdits();
  query_->CheckBrowseMode();
  TAllLinesPass pass(query_, kPresentLines);
  // Visited by bookmark: giving a line its key must not move it in the walk.
  const QList<TBookmark> lines = allLines();
  // Negative: no id has been looked up yet in this pass.
  int lastId = -1;
  for (TBookmark line : lines) {
    query_->GotoBookmark(line);
    saveLine(mastId, lastId);
  }
  return true;
}

// Removed lines are deleted from the working copy in a second loop, after every bookmark has been
// read, so no deletion happens while the walk is still moving.
void TBillLines::SaveCommitted() {
  keysGiven_.clear();
  changed_.clear();
  mastId_ = savingMastId_;
  if (!query_->Active()) return;
  TAllLinesPass pass(query_, kPresentLines);
  QList<TBookmark> removed;
  for (TBookmark line : allLines()) {
    query_->GotoBookmark(line);
    if (DeleIdFld->AsInteger() == 0) removed << line;
  }
  for (TBookmark line : removed) {
    query_->GotoBookmark(line);
    query_->Delete();
  }
}

// Only lines that received a dlId in the failed save are reset; a line whose bookmark is no longer
// valid is skipped. Lines removed before the save keep DeleId 0 and their dlId, because their
// deletes were rolled back too: the next attempt deletes them again.
void TBillLines::SaveRolledBack() {
  if (keysGiven_.isEmpty() || !query_->Active()) {
    keysGiven_.clear();
    return;
  }
  // The lines were rolled back with the inserts: they are new again for the next attempt.
  TAllLinesPass pass(query_, kPresentLines);
  for (TBookmark line : std::as_const(keysGiven_)) {
    if (!query_->BookmarkValid(line)) continue;
    query_->GotoBookmark(line);
    query_->Edit();
    dlIdFld->Clear();
    query_->Post();
  }
  keysGiven_.clear();
}

void TBillLines::DeleteByMaster(int mastId) {
  Database->ExecSQL(QStringLiteral("delete from %1 where MastId=:MastId").arg(kind_.LinesTable),
                    {DBParam(QStringLiteral("MastId"), mastId)});
}

// A pending edit is posted first, so the line marked is the one the operator sees. The mark is an
// ordinary Edit post, so changed_ records it and the filter hides the line.
void TBillLines::DeleteLine() {
  if (!query_->Active()) return;
  FlushEdits();
  query_->CheckBrowseMode();
  if (query_->IsEmpty()) return;
  query_->Edit();
  DeleIdFld->SetAsInteger(0);
  query_->Post();
}

// Removed lines leave the working copy altogether. The other lines lose their dlId while DeleId
// stays above 0, so each one is in the new state and the next save inserts it.
void TBillLines::ResetLineIds() {
  if (!query_->Active()) return;
  query_->CheckBrowseMode();
  TAllLinesPass pass(query_, kPresentLines);
  // Removed lines belong to the document copied from: saving the copy must not delete them.
  for (TBookmark line : allLines()) {
    query_->GotoBookmark(line);
    if (DeleIdFld->AsInteger() == 0) {
      query_->Delete();
      continue;
    }
    query_->Edit();
    dlIdFld->Clear();
    query_->Post();
  }
}

// Reads the table, not the working copy: lines not yet saved do not count. Nulls are excluded, and
// each item appears once.
QList<int> TBillLines::StoredItemIds(int mastId) {
  const QString item = itemIdFld_->FieldName();
  SharedRecordSet->Open(QStringLiteral("select distinct %1 from %2 where MastId=:MastId and %1 is not null").arg(item, kind_.LinesTable),
                        {DBParam(QStringLiteral("MastId"), mastId)});
  QList<int> ids;
  TDataSet* ds = SharedRecordSet->DataSet();
  for (int r = 0; r < ds->RecordCount(); ++r) ids << ds->ValueAt(r, 0).toInt();
  return ids;
}
