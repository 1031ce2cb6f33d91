/*
 * Builds the document window around one TBill controller, which it owns, and maps the window's
 * buttons, keys and menus onto the controller's actions. The controller signals each state change;
 * RefreshState then enables the tool-bar commands, shows the state and makes the header and lines
 * editable or read-only. Before an action on the stored document, nothingPending writes the typing
 * still in a cell or box into the document, and the action goes ahead only when nothing is left
 * unsaved. Closing asks the controller through CloseQuery. ShowBillWindow opens the latest
 * document when the window first appears.
 */
#include "documents/forms/billfrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/errors.h"
#include "data/prompter.h"
#include "documents/forms/billdateedit.h"
#include "documents/forms/billfinderfrm.h"
#include "documents/forms/billlinesgrid.h"
#include "documents/forms/lookupcombobox.h"
#include "documents/forms/billprint.h"
#include "documents/recalc.h"
#include "ui/base/command.h"
#include "ui/base/commandbar.h"
#include "ui/base/qxedit.h"
#include "ui/base/qxfieldlink.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/windowplacement.h"

namespace {

// A window of the dialog kind belongs to its owner for the window system, which keeps it above
// the main window (see TWinFrm); it keeps the buttons of an ordinary window.
constexpr Qt::WindowFlags kOwnedWindow = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QLabel* newLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A label that shows a field of the current record.
void bindLabel(QLabel* label, TDataSet* ds, const QString& fieldName) {
  auto* link = new TqxFieldLink(
      label, [label] { return label->text(); }, [label](const QString& text) { label->setText(text); });
  link->SetDataField(ds, fieldName);
}

}  // namespace

TBillFrm::TBillFrm(TBill* bill, QWidget* owner) : TaFrm(owner, kOwnedWindow), bill_(bill) {
  // The window owns the controller: with WA_DeleteOnClose a closed window deletes it, and a finder
  // this controller made is deleted with it.
  bill_->setParent(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(bill_->Kind().Caption);
  resize(1000, 560);
  // The order matters: the header and the lines are parented to the central widget, and buildLines
  // appends to its layout after the header.
  buildToolBar();
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client1"));
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  setCentralWidget(client);
  buildHeader();
  layout->addWidget(header_);
  buildLines();
  buildStatusBar();
  connect(bill_, &TBill::OnStateChange, this, &TBillFrm::RefreshState);
  // Esc goes through close, so the leave check in CloseQuery still applies.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
  // Not the button's own shortcut: while a cell is being typed in, the document is not modified
  // yet and the button still disabled; SaveClick writes the typing into the document first.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this, Cmd([this] { SaveClick(); }));
}

TBillFrm::~TBillFrm() = default;

// ---------------------------------------------------------------- building

QAction* TBillFrm::addAction(const QString& caption, void (TBillFrm::*handler)()) {
  // Registered by caption: RefreshState looks each caption up in actions_, so every caption it
  // lists must have been added here.
  QAction* action = AddBarCommand(toolBar_, this, caption, [this, handler] { (this->*handler)(); });
  actions_.insert(caption, action);
  return action;
}

void TBillFrm::buildToolBar() {
  toolBar_ = AddCommandBar(this);
  // 帮助, 设置 and 退出 are not in RefreshState's table, so they are never disabled.
  actions_.insert(QStringLiteral("帮助"), AddBarCommand(toolBar_, this, QStringLiteral("帮助"), [this] { ShowHelp(); }));
  settingsButton_ = new QToolButton(toolBar_);
  settingsButton_->setObjectName(QStringLiteral("SettingsButton1"));
  settingsButton_->setText(QStringLiteral("设置"));
  settingsButton_->setPopupMode(QToolButton::InstantPopup);
  auto* settings = new QMenu(settingsButton_);
  connect(settings->addAction(QStringLiteral("列选择")), &QAction::triggered, this,
          Cmd([this] { grid_->PickColumnsClick(); }));
  connect(settings->addAction(QStringLiteral("保存表格样式")), &QAction::triggered, this,
          Cmd([this] { grid_->SaveLayoutClick(); }));
  settingsButton_->setMenu(settings);
  QAction* settingsAction = toolBar_->addWidget(settingsButton_);
  settingsAction->setText(QStringLiteral("设置"));
  actions_.insert(QStringLiteral("设置"), settingsAction);
  toolBar_->addSeparator();
  addAction(QStringLiteral("删除"), &TBillFrm::DeleteClick);
  addAction(QStringLiteral("复制"), &TBillFrm::CopyClick);
  addAction(QStringLiteral("新建"), &TBillFrm::NewClick);
  toolBar_->addSeparator();
  addAction(QStringLiteral("取消"), &TBillFrm::CancelClick);
  addAction(QStringLiteral("保存"), &TBillFrm::SaveClick);
  addAction(QStringLiteral("审核"), &TBillFrm::CheckClick);
  addAction(QStringLiteral("打印"), &TBillFrm::PrintClick);
  toolBar_->addSeparator();
  addAction(QStringLiteral("查找"), &TBillFrm::FindClick);
  addAction(QStringLiteral("上一单"), &TBillFrm::PriorClick);
  addAction(QStringLiteral("下一单"), &TBillFrm::NextClick);
  toolBar_->addSeparator();
  actions_.insert(QStringLiteral("退出"), AddBarCommand(toolBar_, this, QStringLiteral("退出"), [this] { close(); }));
}

void TBillFrm::buildHeader() {
  TBillHeader* master = bill_->Master();
  TDataSet* ds = master->Query();
  header_ = new QWidget(centralWidget());
  header_->setObjectName(QStringLiteral("HeaderArea1"));
  headerRows_ = new QVBoxLayout(header_);
  headerRows_->setContentsMargins(0, 0, 0, 0);
  headerRows_->setSpacing(4);
  firstRow_ = addHeaderRow();

  auto* no = new QLabel(QStringLiteral("NO."), header_);
  QFont bold = no->font();
  bold.setBold(true);
  no->setFont(bold);
  codeLabel_ = new QLabel(header_);
  codeLabel_->setObjectName(QStringLiteral("lblCode1"));
  codeLabel_->setFont(bold);
  // Sized for a sample number, so the row does not shift as numbers of different length appear.
  codeLabel_->setMinimumWidth(codeLabel_->fontMetrics().horizontalAdvance(QStringLiteral("MI26120001")) + 12);
  bindLabel(codeLabel_, ds, master->CodeFld->FieldName());
  firstRow_->addWidget(no);
  firstRow_->addWidget(codeLabel_);

  dateEdit_ = new TBillDateEdit(header_);
  dateEdit_->setObjectName(QStringLiteral("edtBizDate1"));
  dateEdit_->setDataField(ds, master->BizDateFld->FieldName());
  dateEdit_->setMinimumWidth(dateEdit_->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-13")) + 44);
  firstRow_->addWidget(newLabel(QStringLiteral("日期"), header_));
  firstRow_->addWidget(dateEdit_);
  addEditableBox(dateEdit_);

  signBox_ = new TLookupComboBox(header_);
  signBox_->setObjectName(QStringLiteral("cbxSign1"));
  signBox_->SetLookup(master->SignIdFld);
  signBox_->setMinimumContentsLength(4);
  firstRow_->addWidget(newLabel(QStringLiteral("方向"), header_));
  firstRow_->addWidget(signBox_);
  addEditableBox(signBox_);

  notesEdit_ = new TqxEdit(header_);
  notesEdit_->setObjectName(QStringLiteral("edtNotes1"));
  notesEdit_->setDataField(ds, master->NotesFld->FieldName());
  notesLabel_ = newLabel(QStringLiteral("备注"), header_);
  firstRow_->addWidget(notesLabel_);
  firstRow_->addWidget(notesEdit_, 1);
  addEditableBox(notesEdit_);
}

QHBoxLayout* TBillFrm::addHeaderRow() {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  headerRows_->addLayout(row);
  return row;
}

void TBillFrm::insertHeaderBox(const QString& caption, QWidget* box) {
  // Each kind's box goes just before the remark label, so the remark stays last and keeps the
  // stretch; on the first call the row holds six items, so the label lands at 6 and the box at 7.
  const int at = firstRow_->indexOf(notesLabel_);
  firstRow_->insertWidget(at, newLabel(caption, header_));
  firstRow_->insertWidget(at + 1, box);
}

void TBillFrm::buildLines() {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  grid_ = new TBillLinesGrid(centralWidget());
  TBillLines* lines = bill_->Details();
  grid_->SetDataSet(lines->Query());
  grid_->SetTag(bill_->Kind().LinesLayoutKey);
  grid_->SetLayoutId(bill_->Kind().LinesLayoutKey);
  grid_->SetColumnSum(lines->QtyFld);
  grid_->SetColumnSum(lines->FundFld);
  // Insert, Delete and Enter in the last cell use the same handlers as the buttons, so they too
  // respect mayAddOrRemoveLines.
  grid_->SetOnInsertKey([this] { AddLineClick(); });
  grid_->SetOnDeleteKey([this] { DeleteLineClick(); });
  grid_->SetOnLastCellEnter([this] { AddLineClick(); });
  // Added at the top in reverse order: the menu then starts "添加", "删除", "-".
  TqxPopupMenu* menu = grid_->PopupMenuQx();
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  menu->AddMenuItem(QStringLiteral("删除"), [this] { DeleteLineClick(); }, true);
  menu->AddMenuItem(QStringLiteral("添加"), [this] { AddLineClick(); }, true);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(4);
  addBtn_ = new QPushButton(QStringLiteral("添加明细"), centralWidget());
  addBtn_->setObjectName(QStringLiteral("btnAddLine1"));
  deleteBtn_ = new QPushButton(QStringLiteral("删除明细"), centralWidget());
  deleteBtn_->setObjectName(QStringLiteral("btnDeleteLine1"));
  menuBtn_ = new QPushButton(QStringLiteral("菜单 ▼"), centralWidget());
  menuBtn_->setObjectName(QStringLiteral("btnMenu1"));
  for (QPushButton* b : {addBtn_, deleteBtn_, menuBtn_}) {
    b->setFocusPolicy(Qt::NoFocus);  // typing in the grid goes on after a click
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  connect(addBtn_, &QPushButton::clicked, this, Cmd([this] { AddLineClick(); }));
  connect(deleteBtn_, &QPushButton::clicked, this, Cmd([this] { DeleteLineClick(); }));
  connect(menuBtn_, &QPushButton::clicked, this, Cmd([this] { grid_->PopupButtonClick(menuBtn_); }));
  row->addWidget(grid_, 1);
  row->addLayout(buttons);
  // The central widget's layout is the QVBoxLayout made in the constructor; the lines row takes
  // the remaining height.
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addLayout(row, 1);
}

void TBillFrm::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(true);
  const auto pair = [&](const QString& caption, QLabel* value, const QString& widest) {
    // Each value keeps the width of its widest expected text, so the status-bar panels do not move
    // as values change.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(widest) + 4);
    auto* panel = new QWidget(bar);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 8, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(caption + u':', panel));
    layout->addWidget(value);
    bar->addWidget(panel);
  };
  stateLabel_ = new QLabel(bar);
  stateLabel_->setObjectName(QStringLiteral("lblState1"));
  pair(QStringLiteral("状态"), stateLabel_, QStringLiteral("浏览"));
  const TBillHeader* master = bill_->Master();
  const struct {
    const char* caption;
    const TField* field;
  } values[] = {{"制单人", master->BillmanFld},
                {"制单时间", master->BillTimeFld},
                {"审核人", master->CheckmanFld},
                {"审核时间", master->CheckTimeFld}};
  for (const auto& v : values) {
    auto* value = new QLabel(bar);
    value->setObjectName(QStringLiteral("lbl%1").arg(v.field->FieldName()));
    bindLabel(value, master->Query(), v.field->FieldName());
    statusValues_.insert(QString::fromUtf8(v.caption), value);
    // Date-time fields are sized for a full date and time, the others for a name.
    pair(QString::fromUtf8(v.caption), value,
         v.field->DataType() == TFieldType::DateTime ? QStringLiteral("2026-12-13 12:00:00") : QStringLiteral("管理员名字"));
  }
}

// ---------------------------------------------------------------- state

void TBillFrm::RefreshState() {
  // Actions is read once, so the commands, the state label and editability all come from the same
  // state.
  const TBillActions a = bill_->Actions();
  const struct {
    const char* caption;
    bool enabled;
  } enabling[] = {{"保存", a.Save},   {"取消", a.Cancel}, {"删除", a.Delete}, {"复制", a.Copy},
                  {"审核", a.Check},  {"新建", a.New},    {"打印", a.Print},  {"上一单", a.Prior},
                  {"下一单", a.Next}, {"查找", a.Find}};
  for (const auto& e : enabling) actions_.value(QString::fromUtf8(e.caption))->setEnabled(e.enabled);
  stateLabel_->setText(BillStateText(bill_->State()));
  SetEditable(a.Editable);
}

void TBillFrm::SetEditable(bool flag) {
  // Disabling the header area blocks every header box at once; the line buttons follow the same
  // flag.
  header_->setEnabled(flag);
  grid_->SetReadOnly(!flag);
  for (QPushButton* b : {addBtn_, deleteBtn_, menuBtn_}) b->setEnabled(flag);
  const QColor colour = flag ? QApplication::palette().color(QPalette::Base) : kReadOnlyColor;
  for (QWidget* box : editableBoxes_) {
    if (auto* edit = qobject_cast<TqxEdit*>(box)) {
      if (!edit->hasFocus()) edit->setColor(colour);
    } else if (auto* date = qobject_cast<TBillDateEdit*>(box)) {
      date->setColor(colour);
    } else if (auto* combo = qobject_cast<TLookupComboBox*>(box)) {
      combo->setColor(colour);
    }
  }
}

// Disabling the line buttons does not stop the keys or the context menu; this check covers them as
// well.
bool TBillFrm::mayAddOrRemoveLines() const { return bill_->Actions().Editable; }

// ---------------------------------------------------------------- actions

void TBillFrm::NewClick() {
  // A document still modified after the flush blocks the action; the same holds for copy, delete,
  // approve, find, prior and next.
  if (!nothingPending()) return;
  bill_->NewBill();
  focusDate();
}

void TBillFrm::CopyClick() {
  if (!nothingPending()) return;
  bill_->CopyBill();
  focusDate();
}

void TBillFrm::SaveClick() {
  // The flush decides: SaveBill runs only when the document is modified once the typing has been
  // written in.
  if (!nothingPending()) bill_->SaveBill();
}

void TBillFrm::CancelClick() { bill_->CancelBill(); }

void TBillFrm::DeleteClick() {
  // The negative-stock notice follows only a delete or approval that succeeded; an empty text
  // shows nothing.
  if (nothingPending() && bill_->DeleteBill()) showNegativeStocks();
}

void TBillFrm::CheckClick() {
  if (nothingPending() && bill_->ToggleCheck()) showNegativeStocks();
}

void TBillFrm::PrintClick() { PrintBill(bill_, this); }

void TBillFrm::FindClick() {
  if (!nothingPending()) return;
  // The finder can outlive this window when another window of the kind made it, so the callback
  // checks that the window still exists before focusing its date.
  QPointer<TBillFrm> self(this);
  ShowBillFinder(bill_, [self] {
    if (!self) return;
    self->activateWindow();
    self->focusDate();
  });
}

void TBillFrm::PriorClick() {
  if (nothingPending()) bill_->PriorBill();
}

void TBillFrm::NextClick() {
  if (nothingPending()) bill_->NextBill();
}

// The tool bar takes no focus, so a cell or box being typed in still holds its text when a
// button is pressed: it goes into the document first. True when the document is unmodified
// after that, so that an action on the stored document neither drops nor bypasses the typing.
bool TBillFrm::nothingPending() {
  // The grid commits first, then the header boxes, so that Actions().Save reflects both.
  grid_->CommitEdits();
  bill_->Master()->FlushEdits();
  return !bill_->Actions().Save;
}

void TBillFrm::AddLineClick() {
  if (mayAddOrRemoveLines()) pickLines();
}

void TBillFrm::DeleteLineClick() {
  if (!mayAddOrRemoveLines()) return;
  bill_->Details()->DeleteLine();
}

void TBillFrm::showNegativeStocks() {
  const QString text = NegativeStockText(bill_->NegativeStocks());
  if (!text.isEmpty()) ShowInfo(text);
}

void TBillFrm::focusDate() {
  // A read-only document disables the header, and the focus is then left where it is.
  if (dateEdit_->isEnabled()) dateEdit_->setFocus();
}

void TBillFrm::focusQty() {
  // The window is activated first so that the focus set in the grid applies in the active window.
  activateWindow();
  grid_->FocusField(bill_->Details()->QtyFld);
}

// ---------------------------------------------------------------- closing

bool TBillFrm::CloseQuery() {
  bool mayClose = false;
  // If the command fails, the window stays open; the flush's result is ignored and only ensures
  // that QueryLeave sees the typing.
  const bool asked = RunCommand([&] {
    nothingPending();
    mayClose = bill_->QueryLeave();
  });
  return asked && mayClose;
}

void TBillFrm::closeEvent(QCloseEvent* event) {
  if (CloseQuery())
    event->accept();
  else
    event->ignore();
}

void ShowBillWindow(TBillFrm* window) {
  if (QWidget* main = MainWindow()) window->move(main->pos() + QPoint(20, 50));
  TBill* bill = window->Bill();
  // A document that cannot be read leaves the window empty rather than unopened.
  if (!RunCommand([bill] {
        // When there is no latest document to open, the controller is closed and the window shows
        // empty.
        if (!bill->OpenLast()) bill->CloseBill();
      }))
    bill->CloseBill();
  // The tool bar and boxes are set from the controller's state before the window first shows.
  window->RefreshState();
  window->show();
  window->raise();
  window->activateWindow();
}
