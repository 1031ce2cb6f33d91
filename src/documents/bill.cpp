/*
 * Drives one document through its header (master_) and lines (details_). The navigation actions
 * load by Id. The editing actions work through the header's and lines' datasets. Save, delete and
 * approve go through SaveDocument, DeleteDocument and CheckDocument. Signals from both datasets
 * re-emit OnStateChange. Any change of a line switches the header into Edit, so the document's
 * state, taken from the header alone, shows it as modified.
 */
#include "documents/bill.h"

#include "data/sql/rowversion.h"

#include <QDateTime>

#include "admin/operator.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/database.h"
#include "documents/billtransactions.h"

TBill::TBill(TBillHeader* master, TBillLines* details, QObject* parent)
    : QObject(parent), master_(master), details_(details) {
  // Reparenting ties the header and lines to the controller's lifetime.
  master_->setParent(this);
  details_->setParent(this);
  TDataSet* header = master_->Query();
  TDataSet* lines = details_->Query();
  connect(header, &TDataSet::StateChanged, this, &TBill::OnStateChange);
  connect(header, &TDataSet::DataReset, this, &TBill::OnStateChange);
  // Any change of a line makes the document modified.
  connect(lines, &TDataSet::StateChanged, this, [this] {
    const TDataSetState s = details_->Query()->State();
    if (s == TDataSetState::Edit || s == TDataSetState::Insert) lineChanged();
    emit OnStateChange();
  });
  connect(lines, &TDataSet::RowsRemoved, this, [this] {
    lineChanged();
    emit OnStateChange();
  });
}

void TBill::lineChanged() {
  TDataSet* header = master_->Query();
  // Only an existing header in Browse is switched. A header already editing, or an empty one, is
  // left alone.
  if (header->State() == TDataSetState::Browse && !header->IsEmpty()) header->Edit();
}

TBillState TBill::State() const { return BillStateOf(master_->Query()->State()); }

TBillActions TBill::Actions() const { return BillActions(State(), master_->HasRecord(), Checked()); }

bool TBill::OpenLast() {
  // MaxId reads 0 when the table is empty, so no load is tried.
  const int id = master_->MaxId();
  return id > 0 && LoadBill(id);
}

void TBill::CloseBill() {
  details_->Query()->Close();
  master_->Query()->Close();
  emit OnStateChange();
}

bool TBill::LoadBill(int id) {
  const bool found = master_->OpenById(id);
  if (found) details_->OpenByMaster(id);
  emit OnStateChange();
  return found;
}

bool TBill::GotoBill(int id) {
  // The operator may first save, or cancel and stay on the current document.
  if (!QueryLeave()) return false;
  if (LoadBill(id)) return true;
  CloseBill();
  ShowInfo(QStringLiteral("对不起,找不到单据(%1),请刷新检查.").arg(id));
  return false;
}

bool TBill::PriorBill() {
  // PriorId gives back the current Id when there is no earlier one, so on the first document this
  // reloads that same document.
  const int id = master_->PriorId();
  return id > 0 && GotoBill(id);
}

bool TBill::NextBill() {
  const int id = master_->NextId();
  return id > 0 && GotoBill(id);
}

void TBill::NewBill() {
  // Checked before anything is opened, so a refusal leaves the current document as it was.
  CheckRight(Kind().Right);
  const QDateTime billTime = Database->ServerDate();
  // Opening by Id 0 makes both datasets active before Append adds the new header row.
  master_->OpenById(0);
  details_->OpenByMaster(0);
  master_->Query()->Append();
  master_->BizDateFld->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
  master_->BillmanFld->SetAsString(CurrentOperator->LoginId());
  master_->BillTimeFld->SetAsDateTime(billTime);
  // Runs after the common defaults, so a kind's override may replace them.
  fillNewHeader();
  emit OnStateChange();
}

void TBill::fillNewHeader() { master_->SignIdFld->Field->SetAsInteger(1); }

void TBill::CopyBill() {
  if (!master_->HasRecord()) return;
  CheckRight(Kind().Right);
  TDataSet* header = master_->Query();
  if (header->State() == TDataSetState::Browse) header->Edit();
  // With Id and Code cleared, the save takes the insert path and gives the copy a new key and
  // number. The lines' ids are reset for the same reason.
  master_->IdFld->Clear();
  master_->CodeFld->Clear();
  master_->BillmanFld->SetAsString(CurrentOperator->LoginId());
  master_->BillTimeFld->SetAsDateTime(QDateTime::currentDateTime());
  master_->CheckmanFld->Clear();
  master_->CheckTimeFld->Clear();
  details_->ResetLineIds();
  emit OnStateChange();
}

bool TBill::SaveBill() {
  bool saved = false;
  try {
    saved = SaveDocument(*master_, *details_);
    if (!saved) ShowInfo(BillNotSavedText());
  } catch (const ERowOvertaken& e) {
    // Another operator's version is shown; the operator's changes would overwrite it unseen.
    ShowInfo(e);
    // The stored version replaces the screen, and the operator's unsaved changes are dropped.
    reloadAfterFailure(master_->CurrentId());
  } catch (const EAbort&) {
    // A failed read has said what went wrong.
  } catch (const EError& e) {
    ShowInfo(e);
  }
  emit OnStateChange();
  return saved;
}

void TBill::CancelBill() {
  const int id = master_->CurrentId();
  // Id 0 means a document never saved. Cancelling it shows the newest document instead, or
  // nothing.
  const bool loaded = id == 0 ? OpenLast() : LoadBill(id);
  if (!loaded) CloseBill();
}

bool TBill::DeleteBill() {
  if (!master_->HasRecord()) return false;
  // Deleting needs the stored state, so a document with unsaved changes is refused first.
  if (Actions().Save) {
    ShowInfo(QStringLiteral("请先保存单据."));
    return false;
  }
  if (master_->BillmanFld->AsString() != CurrentOperator->LoginId()) {
    ShowInfo(NotBillmanText());
    return false;
  }
  if (!ConfirmDelete(QStringLiteral("该单据"))) return false;
  try {
    negative_ = DeleteDocument(*master_, *details_);
  } catch (const EAbort&) {
    return false;
  } catch (const EError& e) {
    ShowInfo(QStringLiteral("不能删除该单据,可能的原因是其他业务已经引用过该单据.\r\n"
                            "如果您有疑问,请将以下原文转达给我们的技术支持:\r\n\r\n") +
             e.Message() + QStringLiteral("\r\n\r\n") + QStringLiteral("谢谢支持!"));
    return false;
  }
  CloseBill();
  return true;
}

bool TBill::ToggleCheck() { return CheckBill(!Checked()); }

bool TBill::CheckBill(bool approve) {
  // Cleared first, so a refusal or failure leaves no list from an earlier action.
  negative_.clear();
  if (!master_->HasRecord()) return false;
  // Refused before anything is attempted: nothing to read again.
  if (Actions().Save) {
    ShowInfo(QStringLiteral("请先保存单据."));
    return false;
  }
  CheckRight(Kind().Right);
  const int id = master_->CurrentId();
  try {
    negative_ = CheckDocument(*master_, *details_, approve);
  } catch (const EAbort&) {
    reloadAfterFailure(id);
    return false;
  } catch (const EError& e) {
    ShowInfo(e);
    reloadAfterFailure(id);
    return false;
  }
  emit OnStateChange();
  return true;
}

void TBill::reloadAfterFailure(int id) {
  // The window shows the document as it is stored, whatever the attempt left in memory.
  try {
    // If the reload itself aborts, the window is left with no document, not a half-loaded one.
    if (!LoadBill(id)) CloseBill();
  } catch (const EAbort&) {
    CloseBill();
  }
}

bool TBill::QueryLeave() {
  if (!Actions().Save) return true;
  const int answer = CurrentPrompter().Message(Prompter::Icon::Question, Kind().Caption,
                                               QStringLiteral("\r\n单据已修改,是否保存?\t\t"),
                                               Prompter::Yes | Prompter::No | Prompter::Cancel);
  if (answer == Prompter::Yes) return SaveBill();
  // Cancel gives false, and the window stays open.
  return answer == Prompter::No;
}
