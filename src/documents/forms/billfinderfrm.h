#pragma once
// The finder of a document kind: a small window that stays on top, lists the documents that
// meet the typed criteria and opens one in the document window that last pressed "查找".
// There is at most one finder per kind; it is destroyed with the controller that first made it.
//
// The criteria: "日期" … "至" (both days included), "单号" (any part of the number), the kind's
// drop-downs ("类型"), and a second row with 制单人, 审核人 and 备注. Enter in a criterion box
// runs "查询"; Enter or a double-click in the list runs "打开". "取消" and Esc hide the finder,
// keeping criteria and result for the next "查找"; closing it with the window's close button
// frees it.
#include <QPointer>
#include <functional>
#include <memory>

#include "documents/bill.h"
#include "ui/base/twinfrm.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class TBillList;
class TFinderDateEdit;
class TLookupComboBox;
class TLookupIdFld;
class TqxDBGrid;
class TqxEdit;

class TBillFinderFrm : public TWinFrm {
  Q_OBJECT
public:
  ~TBillFinderFrm() override;

  // The existing finder of that kind, or nullptr.
  static TBillFinderFrm* Existing(TBillKindId kind);

  TBillList* List() const { return list_.get(); }
  // The controller that made the finder (the finder goes with it).
  TBill* Owner() const { return owner_; }
  // Where "打开" loads: the controller that last pressed "查找", or the owner once that one is
  // gone.
  TBill* Target() const;
  void SetTarget(TBill* target, std::function<void()> afterOpen);

  TFinderDateEdit* DateEdit1() const { return dateEdit1_; }
  TFinderDateEdit* DateEdit2() const { return dateEdit2_; }
  TqxEdit* CodeEdit1() const { return codeEdit1_; }
  // The kind's drop-downs in their order: type and direction, or the direction alone.
  const QList<TLookupComboBox*>& LookupBoxes() const { return lookupBoxes_; }
  TqxEdit* BillmanEdit1() const { return billmanEdit1_; }
  TqxEdit* CheckmanEdit1() const { return checkmanEdit1_; }
  TqxEdit* NotesEdit1() const { return notesEdit1_; }
  QPushButton* ResetBtn1() const { return resetBtn1_; }
  QPushButton* SearchBtn1() const { return searchBtn1_; }
  QPushButton* OpenBtn1() const { return openBtn1_; }
  QPushButton* CancelBtn1() const { return cancelBtn1_; }
  TqxDBGrid* Grid() const { return grid_; }
  QString StatusText() const;

  void ResetClick();   // "重置": the criteria are emptied; the list stays as it is
  void SearchClick();  // "查询"
  // "打开", Enter and double-click in the list: the current document goes to the target, the
  // finder hides. Nothing happens on an empty list.
  void OpenClick();
  void CancelClick();  // "取消": hides

protected:
  // Takes ownership of `list`. Derived windows then call build with the kind's drop-downs.
  TBillFinderFrm(TBillList* list, TBill* owner, const QString& objectName);
  void build(const QList<TLookupIdFld*>& lookups);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QLayout* buildCriteria(const QList<TLookupIdFld*>& lookups);
  QLayout* buildButtons();
  QLabel* newLabel(const QString& text, QWidget* buddy);
  TqxEdit* newCriterion(const char* objectName, TField* field, int width);
  void showCount();

  std::unique_ptr<TBillList> list_;
  QPointer<TBill> owner_;
  std::function<void()> ownerAfterOpen_;
  QPointer<TBill> target_;
  std::function<void()> targetAfterOpen_;

  TFinderDateEdit* dateEdit1_ = nullptr;
  TFinderDateEdit* dateEdit2_ = nullptr;
  TqxEdit* codeEdit1_ = nullptr;
  QList<TLookupComboBox*> lookupBoxes_;
  TqxEdit* billmanEdit1_ = nullptr;
  TqxEdit* checkmanEdit1_ = nullptr;
  TqxEdit* notesEdit1_ = nullptr;
  QPushButton* resetBtn1_ = nullptr;
  QPushButton* searchBtn1_ = nullptr;
  QPushButton* openBtn1_ = nullptr;
  QPushButton* cancelBtn1_ = nullptr;
  TqxDBGrid* grid_ = nullptr;
  QLabel* countLabel_ = nullptr;
  bool placed_ = false;
};

// Shows the finder of `target`'s kind (making it when there is none) and points it at
// `target`: "打开" loads the chosen document there through GotoBill, hides the finder and then
// calls `afterOpen` (the document window moves the focus to its date editor).
TBillFinderFrm* ShowBillFinder(TBill* target, std::function<void()> afterOpen);
