#pragma once
// The controller of a document window, without the window: it owns the header and the lines,
// tells the document's state, and carries out every action of the toolbar, showing the
// program's messages through the prompter. The window binds its controls to Master()->Query()
// and Details()->Query(), refreshes itself on OnStateChange (BillStateText and Actions() say
// what to show and enable) and calls the actions; printing and the finder are the window's.
#include <QObject>

#include "documents/billheader.h"
#include "documents/billlines.h"
#include "documents/billstate.h"

class TBill : public QObject {
  Q_OBJECT
public:
  const TBillKind& Kind() const { return master_->Kind(); }
  TBillHeader* Master() const { return master_; }
  TBillLines* Details() const { return details_; }
  TBillState State() const;
  bool Checked() const { return master_->Checked(); }
  TBillActions Actions() const;
  // The materials whose stock the last approval or deletion took below 0 (for the window to
  // show; see NegativeStockText).
  const TNegativeStocks& NegativeStocks() const { return negative_; }

  bool OpenLast();         // the newest document; false when there is none
  void CloseBill();        // no document (bsClose)
  bool LoadBill(int id);   // false when it does not exist
  // Loads the document, or closes and says "对不起,找不到单据(%d),请刷新检查.". Unsaved changes
  // are first put to the operator with the close question (QueryLeave).
  bool GotoBill(int id);
  bool PriorBill();
  bool NextBill();

  // "新建" and "复制" need the kind's right: a refusal is shown and EAbort raised.
  void NewBill();
  void CopyBill();
  // "保存": header and lines in one transaction. A failure is shown; the document then stays in
  // its editing state with the operator's changes, ready to be saved again.
  bool SaveBill();
  void CancelBill();  // discards the changes by reading the document again
  // "删除": only the maker, after the delete question; the stock (or completed quantities) of
  // its lines are recomputed without it.
  bool DeleteBill();
  // "审核": approves a document that is not approved and un-approves one that is, with the
  // recomputation. Needs the kind's right (a refusal is shown and EAbort raised). Any other
  // failure is shown and the document read again, so the window shows what is stored.
  bool ToggleCheck();
  bool CheckBill(bool approve);

  // The close question "单据已修改,是否保存?" when the document has unsaved changes: true when
  // the window may go on (nothing to save, saved, or the operator said No).
  bool QueryLeave();

signals:
  // After every change of state of the header or the lines, and after a line is removed.
  void OnStateChange();

protected:
  // Takes ownership of both objects.
  TBill(TBillHeader* master, TBillLines* details, QObject* parent);
  // Defaults of a new document besides date, maker and time: direction 1.
  virtual void fillNewHeader();

private:
  void lineChanged();
  void reloadAfterFailure(int id);

  TBillHeader* master_;
  TBillLines* details_;
  TNegativeStocks negative_;
};
