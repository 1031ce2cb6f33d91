/*
 * Base window for picking a running order: a product class tree, a search row and a
 * TTouchanPickGrid, all narrowing the grid's TTouchanSet through its product filter. Any change to
 * the code box, the criterion list or the value box rewrites the filter and applies it again, and
 * a class chosen in the tree sets the filter's class. Pick is reached by the button, a
 * double-click, Return in either box, or Return or Enter in the grid. It refuses an empty list and
 * otherwise calls a subclass's PickTouchan, which uses writeOrderInto and finishPick.
 */
#include "production/forms/touchanspickfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "data/prompter.h"
#include "data/workcopy/dataset.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/productset.h"
#include "production/forms/touchanpickgrid.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "ui/base/command.h"
#include "ui/base/windowplacement.h"

namespace {
// Criterion names in combo box order; each one is stored as the item's data and later passed to
// Criterion.
const char* const kCriteria[] = {"Code", "Name", "S1", "S2", "S3", "S4", "S5"};
}

// Remembers the window that was active at construction, so finishPick can return to it.
TTouchansPickFrm::TTouchansPickFrm(QWidget* owner) : TWinFrm(owner), asking_(QApplication::activeWindow()) {
  setObjectName(QStringLiteral("TouchansPickFrm"));
  setWindowTitle(QStringLiteral("投产搜索"));
  // These widgets are made without a parent and get one when buildLayout puts them into the
  // splitter.
  tree_ = new TProductclassTree;
  tree_->SetImages(StandardClassImages());
  tree_->RebuildTree();
  grid_ = new TTouchanPickGrid;
  grid_->SetTag(LayoutKey);
  grid_->LoadLayout(LayoutKey);
  grid_->SetOnDblClick([this] { Pick(); });
  edit1_ = new QLineEdit;
  edit1_->setObjectName(QStringLiteral("Edit1"));
  comboBox1_ = new QComboBox;
  comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
  edit2_ = new QLineEdit;
  edit2_->setObjectName(QStringLiteral("Edit2"));
  button1_ = new QPushButton(QStringLiteral("选择"));
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->setAutoDefault(false);
  button2_ = new QPushButton(QStringLiteral("关闭"));
  button2_->setObjectName(QStringLiteral("Button2"));
  button2_->setAutoDefault(false);
  fillCriteriaList();
  buildLayout();

  connect(tree_, &TClassTree::ClassChanged, this, [this](const QString& code) { RunCommand([&] { classChanged(code); }); });
  connect(edit1_, &QLineEdit::textChanged, this, Cmd([this] { Edit1Change(); }));
  // Choosing a criterion also refilters, using the value already typed in the value box.
  connect(comboBox1_, qOverload<int>(&QComboBox::currentIndexChanged), this, Cmd([this] { Edit1Change(); }));
  connect(edit2_, &QLineEdit::textChanged, this, Cmd([this] { Edit1Change(); }));
  connect(button1_, &QPushButton::clicked, this, Cmd([this] { Pick(); }));
  connect(button2_, &QPushButton::clicked, this, &QWidget::close);
  connect(edit1_, &QLineEdit::returnPressed, this, Cmd([this] { Pick(); }));
  connect(edit2_, &QLineEdit::returnPressed, this, Cmd([this] { Pick(); }));
  for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(key, grid_->View(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, Cmd([this] { Pick(); }));
  }
  // Escape anywhere in the window closes it, just as 关闭 does.
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);

  // Only running orders are offered for picking.
  TouchanSet()->OpenByStatus(TouchanStatus::Running);
}

TTouchanSet* TTouchansPickFrm::TouchanSet() const { return grid_->TouchanSet(); }

void TTouchansPickFrm::fillCriteriaList() {
  const TProductFilter* filter = TouchanSet()->Filter();
  for (const char* name : kCriteria) {
    const QString criterion = QLatin1String(name);
    comboBox1_->addItem(filter->Criterion(criterion)->DisplayLabel(), criterion);
  }
  // Index -1 leaves no criterion chosen, so Edit1Change ignores edit2_ until one is picked; the
  // signals are connected only later, so this reset triggers no refilter.
  comboBox1_->setCurrentIndex(-1);
  edit1_->clear();
  edit2_->clear();
}

void TTouchansPickFrm::buildLayout() {
  groupBox1_ = new QGroupBox(QStringLiteral("分类浏览"));
  groupBox1_->setObjectName(QStringLiteral("GroupBox1"));
  auto* classLayout = new QVBoxLayout(groupBox1_);
  classLayout->setContentsMargins(4, 4, 4, 4);
  classLayout->addWidget(tree_);

  auto* search = new QHBoxLayout;
  search->setContentsMargins(4, 3, 4, 3);
  search->addWidget(new QLabel(QStringLiteral("搜索:助查码")));
  edit1_->setMaximumWidth(140);
  search->addWidget(edit1_);
  search->addSpacing(8);
  search->addWidget(new QLabel(QStringLiteral("其他")));
  comboBox1_->setMinimumWidth(100);
  search->addWidget(comboBox1_);
  search->addWidget(new QLabel(QStringLiteral("值为")));
  edit2_->setMaximumWidth(200);
  search->addWidget(edit2_);
  search->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button1_);
  buttons->addWidget(button2_);

  panel1_ = new QWidget;
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(panel1_);
  panelLayout->setContentsMargins(0, 0, 6, 6);
  panelLayout->addLayout(search);
  panelLayout->addWidget(grid_, 1);
  panelLayout->addLayout(buttons);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(groupBox1_);
  splitter->addWidget(panel1_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 760});
  setCentralWidget(splitter);
  // The width matches the splitter's 240 plus 760.
  resize(1000, 560);
}

void TTouchansPickFrm::showEvent(QShowEvent* event) {
  TWinFrm::showEvent(event);
  // Focus returns to the code box each time the window is shown.
  edit1_->setFocus();
}

void TTouchansPickFrm::Edit1Change() {
  TProductFilter* filter = TouchanSet()->Filter();
  filter->LookIdFld->SetAsString(edit1_->text());
  if (comboBox1_->currentIndex() >= 0)
    filter->Criterion(comboBox1_->currentData().toString())->SetAsString(edit2_->text());
  TouchanSet()->SetFilterActive(true);
}

void TTouchansPickFrm::classChanged(const QString& code) {
  TouchanSet()->Filter()->ClassIdFld->SetAsString(code);
  TouchanSet()->SetFilterActive(true);
}

void TTouchansPickFrm::Pick() {
  const TDataSet* q = TouchanSet()->Query();
  // This check guarantees that PickTouchan always has a current order to copy.
  if (!q->Active() || q->IsEmpty()) {
    ShowInfo(QStringLiteral("列表中没有投产可供选择."));
    return;
  }
  PickTouchan();
}

void TTouchansPickFrm::writeOrderInto(TDataSet* target) const {
  const TTouchanSet* order = TouchanSet();
  // The id is copied as an integer; the product fields are copied as raw values.
  target->FieldByName(QStringLiteral("TouchanId"))->SetAsInteger(order->IdFld->AsInteger());
  target->FieldByName(QStringLiteral("ProductId"))->SetValue(order->ProductIdFld->Value());
  target->FieldByName(QStringLiteral("ProductCode"))->SetValue(order->ProductCodeFld->Value());
  target->FieldByName(QStringLiteral("ProductName"))->SetValue(order->ProductNameFld->Value());
  const TField* texts[] = {order->ProductS1Fld, order->ProductS2Fld, order->ProductS3Fld, order->ProductS4Fld,
                           order->ProductS5Fld};
  // Example: i = 0 writes ProductS1 from ProductS1Fld, and so on up to i = 4 for ProductS5, so the
  // target needs all five fields.
  for (int i = 0; i < 5; ++i) target->FieldByName(QStringLiteral("ProductS%1").arg(i + 1))->SetValue(texts[i]->Value());
}

void TTouchansPickFrm::finishPick(const TFocusAfterPick& focus) {
  // Every opening makes a new picker, so a used one is freed rather than kept hidden.
  close();
  // The window that asked is brought back before any focus moves into it.
  if (asking_) asking_->activateWindow();
  // The focus callback runs last, once that window is active again.
  if (focus) focus();
}

// ---------------------------------------------------------------------------------------------

QWidget* TouchanPickOwner() {
  // A picker opened from a modal dialog is owned by that dialog; otherwise the main window owns
  // it.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return MainWindow();
}

void ShowTouchanPicker(TTouchansPickFrm* picker) {
  CenterOn(picker, MainWindow());
  picker->show();
  picker->raise();
  // Raised and activated so the picker comes to the front even when it is opened over a modal
  // window; focus then starts in the code box.
  picker->activateWindow();
  picker->Edit1()->setFocus();
}
