/*
 * Builds and runs the finder window of one document kind: criteria boxes bound to the list's
 * criteria row, four buttons, a read-only grid over the list's query, and a count in the status
 * bar. eventFilter catches Enter: in the grid it opens, in any criterion it searches. Opening
 * hands the chosen id to the target controller's GotoBill and then calls the callback stored with
 * that target. The finder of each kind lives in a static table, so ShowBillFinder reuses it and
 * only repoints it; it is deleted when its owner controller is destroyed.
 */
#include "documents/forms/billfinderfrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "data/workcopy/dataset.h"
#include "documents/billlist.h"
#include "documents/forms/finderdateedit.h"
#include "documents/forms/lookupcombobox.h"
#include "documents/forms/materialsinfinderfrm.h"
#include "documents/forms/materialsoutfinderfrm.h"
#include "documents/forms/productsinfinderfrm.h"
#include "ui/base/command.h"
#include "ui/base/qxedit.h"
#include "ui/base/windowplacement.h"
#include "ui/grids/qxdbgrid.h"

namespace {

// The finder of each kind while it exists.
QPointer<TBillFinderFrm> finders[3];

bool isEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TBillFinderFrm::TBillFinderFrm(TBillList* list, TBill* owner, const QString& objectName)
    : TWinFrm(), list_(list), owner_(owner) {
  setObjectName(objectName);
  setWindowTitle(QStringLiteral("入库查找"));
  // The finder belongs to the document window whose controller made it.
  connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

// Without this, the unique_ptr list_ would be destroyed before the base class deletes the child
// widgets, leaving the grid and criteria boxes bound to a freed query and criteria row.
TBillFinderFrm::~TBillFinderFrm() {
  // The controls and the grid let go of the criteria and the list before these go.
  delete takeCentralWidget();
}

TBillFinderFrm* TBillFinderFrm::Existing(TBillKindId kind) { return finders[int(kind)]; }

// Once the controller that last pressed "查找" is destroyed, its QPointer reads null and "打开" falls
// back to the owner; the result is null only when both are gone.
TBill* TBillFinderFrm::Target() const { return target_ ? target_.data() : owner_.data(); }

void TBillFinderFrm::SetTarget(TBill* target, std::function<void()> afterOpen) {
  // The owner's callback is kept apart, so it is still there after a later target has replaced
  // target_ and been destroyed; OpenClick then uses it for the owner.
  if (target == owner_) ownerAfterOpen_ = afterOpen;
  target_ = target;
  targetAfterOpen_ = std::move(afterOpen);
}

void TBillFinderFrm::build(const QList<TLookupIdFld*>& lookups) {
  grid_ = new TqxDBGrid;
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  // The kind's layout key serves both as the grid's tag and as its layout id.
  const int layoutKey = list_->Kind().FinderLayoutKey;
  grid_->SetTag(layoutKey);
  grid_->SetDataSet(list_->Query());
  grid_->SetLayoutId(layoutKey);
  grid_->SetReadOnly(true);
  grid_->SetRowSelect(true);
  grid_->SetOnDblClick([this] { RunCommand([this] { OpenClick(); }); });
  // The view is watched so that Enter in the list opens the document instead of being handled by
  // the grid.
  grid_->View()->installEventFilter(this);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addLayout(buildCriteria(lookups), 1);
  top->addSpacing(12);
  top->addLayout(buildButtons());

  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(8, 8, 8, 4);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  setCentralWidget(client);
  countLabel_ = new QLabel;
  statusBar()->addWidget(countLabel_);
  showCount();

  for (QObject* box : {static_cast<QObject*>(dateEdit1_), static_cast<QObject*>(dateEdit2_),
                       static_cast<QObject*>(codeEdit1_), static_cast<QObject*>(billmanEdit1_),
                       static_cast<QObject*>(checkmanEdit1_), static_cast<QObject*>(notesEdit1_)})
    box->installEventFilter(this);
  for (TLookupComboBox* box : lookupBoxes_) box->installEventFilter(this);
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, Cmd([this] { CancelClick(); }));
  // Each reset of the query, such as the one a new search causes, updates the count.
  connect(list_->Query(), &TDataSet::DataReset, this, [this] { showCount(); });
  resize(820, 460);
}

QLabel* TBillFinderFrm::newLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

TqxEdit* TBillFinderFrm::newCriterion(const char* objectName, TField* field, int width) {
  auto* box = new TqxEdit;
  box->setObjectName(QLatin1String(objectName));
  box->setTabOnEnter(false);  // Enter searches
  box->setDataField(field->DataSet(), field->FieldName());
  box->setMaxLength(field->Size() > 0 ? field->Size() : 32767);
  box->setMinimumWidth(width);
  return box;
}

QLayout* TBillFinderFrm::buildCriteria(const QList<TLookupIdFld*>& lookups) {
  TBillWhere* where = list_->Where();
  dateEdit1_ = new TFinderDateEdit;
  dateEdit1_->setObjectName(QStringLiteral("DateEdit1"));
  dateEdit1_->setTabOnEnter(false);
  dateEdit1_->setDataField(where->DataSet(), where->BizDate1Fld->FieldName());
  dateEdit2_ = new TFinderDateEdit;
  dateEdit2_->setObjectName(QStringLiteral("DateEdit2"));
  dateEdit2_->setTabOnEnter(false);
  dateEdit2_->setDataField(where->DataSet(), where->BizDate2Fld->FieldName());
  codeEdit1_ = newCriterion("CodeEdit1", where->CodeFld, 110);
  billmanEdit1_ = newCriterion("BillmanEdit1", where->BillmanFld, 90);
  checkmanEdit1_ = newCriterion("CheckmanEdit1", where->CheckmanFld, 90);
  notesEdit1_ = newCriterion("NotesEdit1", where->NotesFld, 120);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  // column ends as the number of columns in the first row: three pairs plus one per drop-down, two
  // columns each, so with two drop-downs it is 10.
  int column = 0;
  const auto pair = [&](int row, int& col, const QString& text, QWidget* box) {
    grid->addWidget(newLabel(text, box), row, col++);
    grid->addWidget(box, row, col++);
  };
  pair(0, column, QStringLiteral("日期"), dateEdit1_);
  pair(0, column, QStringLiteral("至"), dateEdit2_);
  pair(0, column, QStringLiteral("单号"), codeEdit1_);
  for (int i = 0; i < lookups.size(); ++i) {
    auto* box = new TLookupComboBox;
    box->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
    box->setEnterAsTab(false);
    box->SetLookup(lookups[i], TLookupComboBox::TEmptyEntry::Offered);
    box->setMinimumWidth(80);
    lookupBoxes_ << box;
    pair(0, column, QStringLiteral("类型"), box);
  }
  // The second row starts under the first: maker under the dates, remark stretching to the end.
  int second = 0;
  pair(1, second, where->BillmanFld->DisplayLabel(), billmanEdit1_);
  pair(1, second, where->CheckmanFld->DisplayLabel(), checkmanEdit1_);
  grid->addWidget(newLabel(where->NotesFld->DisplayLabel(), notesEdit1_), 1, second++);
  // The remark box spans from column 5 to the last used column: with two drop-downs column is 10
  // and the box takes five columns, with none it takes one; the stretch goes to the empty column
  // after them.
  grid->addWidget(notesEdit1_, 1, second, 1, column - second);
  grid->setColumnStretch(column, 1);
  return grid;
}

QLayout* TBillFinderFrm::buildButtons() {
  const auto button = [this](const QString& caption, const char* name, void (TBillFinderFrm::*click)()) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Enter on a focused button does not click it; the buttons are not watched by eventFilter
    // either.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, Cmd([this, click] { (this->*click)(); }));
    return b;
  };
  resetBtn1_ = button(QStringLiteral("重置"), "ResetBtn1", &TBillFinderFrm::ResetClick);
  searchBtn1_ = button(QStringLiteral("查询"), "SearchBtn1", &TBillFinderFrm::SearchClick);
  openBtn1_ = button(QStringLiteral("打开"), "OpenBtn1", &TBillFinderFrm::OpenClick);
  cancelBtn1_ = button(QStringLiteral("取消"), "CancelBtn1", &TBillFinderFrm::CancelClick);
  auto* grid = new QGridLayout;
  grid->setSpacing(6);
  grid->addWidget(resetBtn1_, 0, 0);
  grid->addWidget(searchBtn1_, 0, 1);
  grid->addWidget(openBtn1_, 1, 0);
  grid->addWidget(cancelBtn1_, 1, 1);
  return grid;
}

bool TBillFinderFrm::eventFilter(QObject* watched, QEvent* event) {
  if (isEnter(event)) {
    if (watched == grid_->View())
      RunCommand([this] { OpenClick(); });
    else
      RunCommand([this] { SearchClick(); });
    // Returning true also keeps the Enter from reaching the box or the grid.
    return true;
  }
  return TWinFrm::eventFilter(watched, event);
}

void TBillFinderFrm::showEvent(QShowEvent* event) {
  // Only the first showing centres the finder on the main window; after being hidden and shown
  // again it stays where the operator left it.
  if (!placed_) {
    placed_ = true;
    if (QWidget* main = MainWindow()) CenterOn(this, main);
  }
  TWinFrm::showEvent(event);
}

void TBillFinderFrm::ResetClick() {
  list_->Where()->Reset();
  dateEdit1_->setFocus();
}

void TBillFinderFrm::SearchClick() {
  list_->Search();
  // The focus moves to the list only when something was found, so Enter then opens; otherwise it
  // stays in the criterion.
  if (!list_->Query()->IsEmpty()) grid_->setFocus();
}

void TBillFinderFrm::OpenClick() {
  const TDataSet* q = list_->Query();
  if (!q->Active() || q->IsEmpty()) return;
  TBill* target = Target();
  if (!target) return;
  // The callback follows the controller that will load: the one stored with target_ while target_
  // is alive, otherwise the owner's.
  const std::function<void()> afterOpen = target == target_ ? targetAfterOpen_ : ownerAfterOpen_;
  // A document that is gone is reported by GotoBill; the finder then stays for another choice.
  // So it does when the operator keeps the changes of the document in the window.
  if (!target->GotoBill(list_->IdFld->AsInteger())) return;
  hide();
  // The document window is the controller's parent; its top-level window is brought forward before
  // the callback moves the focus inside it.
  if (auto* window = qobject_cast<QWidget*>(target->parent())) window->window()->activateWindow();
  if (afterOpen) afterOpen();
}

void TBillFinderFrm::CancelClick() { hide(); }

QString TBillFinderFrm::StatusText() const { return countLabel_->text(); }

void TBillFinderFrm::showCount() {
  const TDataSet* q = list_->Query();
  // Empty while no search has run, since the query is then inactive.
  countLabel_->setText(q->Active() ? QStringLiteral("共 %1 张单据").arg(q->RecordCount()) : QString());
}

// ---------------------------------------------------------------------------------------------

TBillFinderFrm* ShowBillFinder(TBill* target, std::function<void()> afterOpen) {
  if (!target) return nullptr;
  // A finder already shown for another window of the same kind is reused with its criteria and
  // result; a new one is owned by this target.
  QPointer<TBillFinderFrm>& finder = finders[int(target->Kind().Id)];
  if (!finder) {
    switch (target->Kind().Id) {
      case TBillKindId::MaterialsIn: finder = new TMaterialsinFinderFrm(target); break;
      case TBillKindId::MaterialsOut: finder = new TMaterialsoutFinderFrm(target); break;
      case TBillKindId::ProductsIn: finder = new TProductsinFinderFrm(target); break;
    }
  }
  finder->SetTarget(target, std::move(afterOpen));
  finder->show();
  finder->raise();
  finder->activateWindow();
  // Each showing starts in the first date box.
  finder->DateEdit1()->setFocus();
  return finder;
}
