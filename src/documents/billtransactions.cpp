/*
 * Runs the three operations that write a document, each in one transaction: saving the header and
 * its lines, approving or un-approving, and deleting. Each keeps the working copies in step with
 * the outcome. A failed save hands back the keys it gave. A failed approval puts the approval
 * fields back. A committed save drops the removed lines and posts the header.
 */
#include "documents/billtransactions.h"

#include "admin/operator.h"
#include "data/errors.h"
#include "data/sql/database.h"

QString BillNotSavedText() { return QStringLiteral("单据没有保存:它可能已被其他操作员删除."); }
QString CheckFailedText() { return QStringLiteral("审核时发生错误, 操作已取消."); }
QString NotBillmanText() { return QStringLiteral("您不是单据的制定人,不能删除操作."); }

namespace {

// The approval as the working copy showed it before an attempt, to put back after a failure.
class TApprovalKeeper {
public:
  // The row version is kept with the approval, so that after a failure the working copy again
  // carries the version it showed before the attempt.
  explicit TApprovalKeeper(TBillHeader& master)
      : master_(master),
        man_(master.CheckmanFld->Value()),
        time_(master.CheckTimeFld->Value()),
        version_(master.RowVerFld->Value()) {}
  void Restore() {
    TDataSet* q = master_.Query();
    // Nothing is put back when there is no record or all three values still match, for example
    // when SetChecked found no row and left the record alone.
    if (!master_.HasRecord() || (master_.CheckmanFld->Value() == man_ && master_.CheckTimeFld->Value() == time_ &&
                                 master_.RowVerFld->Value() == version_))
      return;
    if (q->State() == TDataSetState::Browse) q->Edit();
    master_.CheckmanFld->SetValue(man_);
    master_.CheckTimeFld->SetValue(time_);
    master_.RowVerFld->SetValue(version_);
    q->Post();
  }

private:
  TBillHeader& master_;
  QVariant man_, time_, version_;
};

void requireSavedDocument(const TBillHeader& master) {
  if (!master.HasRecord() || master.CurrentId() == 0) throw EError(QStringLiteral("没有已保存的单据."));
  const TDataSetState state = master.Query()->State();
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) throw EInputError(QStringLiteral("请先保存单据."));
}

}  // namespace

// The lines are handled before the header on both paths. A false SaveHeader skips SaveLines; the
// function then returns false without committing or taking anything back in the working copies.
bool SaveDocument(TBillHeader& master, TBillLines& details) {
  bool saved = false;
  try {
    InTransaction([&] {
      saved = master.SaveHeader() && details.SaveLines(master.CurrentId());
    });
  } catch (...) {
    details.SaveRolledBack();
    master.SaveRolledBack();
    throw;
  }
  if (!saved) return false;
  details.SaveCommitted();
  master.SaveCommitted();
  return true;
}

TNegativeStocks CheckDocument(TBillHeader& master, TBillLines& details, bool approve) {
  requireSavedDocument(master);
  CheckRight(master.Kind().Right);
  TApprovalKeeper before(master);
  TNegativeStocks fallen;
  try {
    InTransaction([&] {
      // Finding no row throws, so the transaction rolls back and the keeper restores the working
      // copy. The recalculation shares the transaction, so the stock figures and the approval
      // change together.
      if (!master.SetChecked(approve)) throw EError(CheckFailedText());
      fallen = details.RecalcDocument(master.CurrentId());
    });
  } catch (...) {
    before.Restore();
    throw;
  }
  return fallen;
}

TNegativeStocks DeleteDocument(TBillHeader& master, TBillLines& details) {
  requireSavedDocument(master);
  // Only the operator who made the document, as the working copy's Billman shows, may delete it.
  if (master.BillmanFld->AsString() != CurrentOperator->LoginId()) throw EInputError(NotBillmanText());
  const int id = master.CurrentId();
  TNegativeStocks fallen;
  InTransaction([&] {
    // Recomputed whether or not the working copy shows the document approved: another
    // operator may have approved it since it was loaded.
    const QList<int> items = details.StoredItemIds(id);
    details.DeleteByMaster(id);
    master.DeleteById(id);
    if (!items.isEmpty()) fallen = details.RecalcItems(items);
  });
  return fallen;
}
