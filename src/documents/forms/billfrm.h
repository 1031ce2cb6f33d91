#pragma once
// TBillFrm: what the three inventory document windows share. A tool bar of the document
// actions, a header area (number, date, direction and remark; the kinds add their own boxes),
// the lines grid with "添加明细", "删除明细" and "菜单 ▼" beside it, and a status bar with the
// state, the maker and the approver. The window owns its controller (TBill) and follows it:
// every change of the document's state refreshes what is enabled and whether the document may
// be changed. A document that may not be changed (none loaded, or approved) shows its boxes in
// cream. Closing a modified document asks whether to save it.
//
// Keys: Ctrl+S saves, Esc closes (with the question), F1 opens the help page, Insert in the
// grid adds a line, Ctrl+Delete (or Delete outside a cell being typed in) removes one, and Enter
// on the last cell of the last line opens the picker for the next line.
#include <QColor>
#include <QHash>
#include <QList>

#include "documents/bill.h"
#include "ui/base/tafrm.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TBillDateEdit;
class TBillLinesGrid;
class TLookupComboBox;
class TqxEdit;

class TBillFrm : public TaFrm {
  Q_OBJECT
public:
  // Header boxes of a document that may not be changed, and boxes that only show.
  static inline const QColor kReadOnlyColor{255, 251, 240};

  ~TBillFrm() override;

  TBill* Bill() const { return bill_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The tool bar's action of that caption ("保存", "审核", ...); nullptr when there is none.
  QAction* Action(const QString& caption) const { return actions_.value(caption); }
  QToolButton* SettingsButton() const { return settingsButton_; }
  QWidget* HeaderArea() const { return header_; }
  QLabel* CodeLabel() const { return codeLabel_; }
  TBillDateEdit* DateEdit() const { return dateEdit_; }
  TLookupComboBox* SignBox() const { return signBox_; }
  TqxEdit* NotesEdit() const { return notesEdit_; }
  TBillLinesGrid* Grid() const { return grid_; }
  QPushButton* AddButton() const { return addBtn_; }
  QPushButton* DeleteButton() const { return deleteBtn_; }
  QPushButton* MenuButton() const { return menuBtn_; }
  QLabel* StateLabel() const { return stateLabel_; }
  // The status bar's value of "制单人", "制单时间", "审核人" or "审核时间".
  QLabel* StatusValue(const QString& caption) const { return statusValues_.value(caption); }

  // Runs on every state change of the document: enabling of the actions, the state text and
  // whether the document may be changed.
  void RefreshState();
  void SetEditable(bool flag);
  // The close question when the document is modified; true when the window may close.
  bool CloseQuery();

  // The actions of the tool bar and of the buttons beside the grid.
  void NewClick();
  void CopyClick();
  void SaveClick();
  void CancelClick();
  void DeleteClick();
  void CheckClick();
  void PrintClick();
  void FindClick();
  void PriorClick();
  void NextClick();
  void AddLineClick();  // opens the kind's picker
  void DeleteLineClick();

protected:
  // Takes ownership of `bill`; the window is owned by `owner` (the main window), above it.
  TBillFrm(TBill* bill, QWidget* owner);

  // The kinds' own header boxes: one more in the first row, before "备注", or a second row.
  void insertHeaderBox(const QString& caption, QWidget* box);
  QHBoxLayout* addHeaderRow();
  // Boxes that take cream when the document may not be changed.
  void addEditableBox(QWidget* box) { editableBoxes_ << box; }
  // Opens the kind's picker; each pick appends a line.
  virtual void pickLines() = 0;
  // Focuses the quantity of the line a picker has just appended.
  void focusQty();

  void closeEvent(QCloseEvent* event) override;

private:
  void buildToolBar();
  void buildHeader();
  void buildLines();
  void buildStatusBar();
  QAction* addAction(const QString& caption, void (TBillFrm::*handler)());
  void showNegativeStocks();
  void focusDate();
  bool mayAddOrRemoveLines() const;
  bool nothingPending();

  TBill* bill_;
  QToolBar* toolBar_ = nullptr;
  QToolButton* settingsButton_ = nullptr;
  QHash<QString, QAction*> actions_;
  QWidget* header_ = nullptr;
  QVBoxLayout* headerRows_ = nullptr;
  QHBoxLayout* firstRow_ = nullptr;
  QLabel* notesLabel_ = nullptr;
  QLabel* codeLabel_ = nullptr;
  TBillDateEdit* dateEdit_ = nullptr;
  TLookupComboBox* signBox_ = nullptr;
  TqxEdit* notesEdit_ = nullptr;
  TBillLinesGrid* grid_ = nullptr;
  QPushButton* addBtn_ = nullptr;
  QPushButton* deleteBtn_ = nullptr;
  QPushButton* menuBtn_ = nullptr;
  QLabel* stateLabel_ = nullptr;
  QHash<QString, QLabel*> statusValues_;
  QList<QWidget*> editableBoxes_;
};

// Places the window 50 pixels below and 20 right of the main window's top-left corner, loads the
// newest document (none: the window is empty) and shows it.
void ShowBillWindow(TBillFrm* window);
