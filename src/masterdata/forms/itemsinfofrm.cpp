/*
 * Builds the list windows of materials and products. The base constructor links the class tree to
 * the grid's filter, the grid's Enter and double-click to the editor, and the count label to the
 * data set's reset, insert and remove signals, then makes the tool bar. The layout waits for
 * buildLayout, which the derived constructors call, so a derived part such as the product details
 * frame can sit under the grid. Closing stores the search strip's field position in the
 * program-wide int behind rememberedField_, and buildLayout reads it back into the strip of the
 * next window.
 */
#include "masterdata/forms/itemsinfofrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/captions.h"
#include "data/workcopy/dataset.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/importers.h"
#include "masterdata/forms/itemgrid.h"
#include "masterdata/forms/prodetailsfra.h"
#include "masterdata/forms/searchstrip.h"
#include "masterdata/itemset.h"
#include "ui/base/command.h"
#include "ui/base/windowplacement.h"
#include "ui/base/commandbar.h"

TItemsInfoFrm::TItemsInfoFrm(TClassTree* tree, TItemGrid* grid, int& rememberedField, QWidget* owner)
    : TWinFrm(owner), tree_(tree), grid_(grid), rememberedField_(rememberedField) {
  // Images are set before RebuildTree, so the rebuilt nodes can use them.
  tree_->SetImages(StandardClassImages());
  tree_->RebuildTree();
  // In a list window Enter and double-click both edit; another host may pass a different onEnter.
  grid_->InstallCommands([this] { grid_->EditCmd(); });
  grid_->SetOnDblClick([this] { grid_->EditCmd(); });
  strip_ = new TSearchStrip(grid_->ItemSet(), this);
  // Choosing a class re-filters the grid to that class's code.
  connect(tree_, &TClassTree::ClassChanged, this, [this](const QString& code) { RunCommand([&] { grid_->SetClassId(code); }); });
  TDataSet* ds = grid_->ItemSet()->Query();
  // These signals can arrive before buildLayout; showCount ignores them until the count label
  // exists.
  connect(ds, &TDataSet::DataReset, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsInserted, this, [this] { showCount(); });
  connect(ds, &TDataSet::RowsRemoved, this, [this] { showCount(); });
  buildToolBar();
}

// Captions must match exactly, spaces included (as in "  退出  "); the first match is returned.
QAction* TItemsInfoFrm::ToolAction(const QString& caption) const {
  for (QAction* a : toolBar_->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

void TItemsInfoFrm::buildToolBar() {
  toolBar_ = AddCommandBar(this);
  const auto add = [this](const QString& caption, std::function<void()> work) {
    return AddBarCommand(toolBar_, this, caption, std::move(work));
  };
  add(QStringLiteral("添加"), [this] { grid_->AddCmd(); })->setToolTip(QStringLiteral("添加 (Ins)"));
  add(QStringLiteral("修改"), [this] { grid_->EditCmd(); })->setToolTip(QStringLiteral("修改 (Enter 或双击)"));
  add(QStringLiteral("删除"), [this] { grid_->DeleteCmd(); })->setToolTip(QStringLiteral("删除 (Del)"));
  toolBar_->addSeparator();
  add(QStringLiteral("导入"), [this] { ImportClick(); });
  // The lambda reads moreBtn_ when clicked, and the next line sets it as soon as the action
  // exists.
  QAction* more = add(QStringLiteral("更多"), [this] { grid_->PopupButtonClick(moreBtn_); });
  moreBtn_ = qobject_cast<QToolButton*>(toolBar_->widgetForAction(more));
  toolBar_->addSeparator();
  add(QStringLiteral("  退出  "), [this] { close(); });
}

void TItemsInfoFrm::buildLayout(QWidget* belowGrid) {
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(strip_);
  // Without a frame below, the grid goes straight under the search strip.
  if (belowGrid) {
    auto* lower = new QSplitter(Qt::Vertical);
    lower->setObjectName(QStringLiteral("Splitter2"));
    lower->addWidget(grid_);
    lower->addWidget(belowGrid);
    // The grid gets three parts of the height and the frame below it two.
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    rightLayout->addWidget(lower);
  } else {
    rightLayout->addWidget(grid_);
  }
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  splitter->addWidget(tree_);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  // The starting widths 220 and 780 add up to the 1000 of the window width set below.
  splitter->setSizes({220, 780});
  setCentralWidget(splitter);

  countLabel_ = new QLabel(this);
  statusBar()->addWidget(countLabel_);
  showCount();
  // The remembered field position can only be applied once the strip is in place.
  strip_->SetFieldIndex(rememberedField_);
  strip_->LookIdBox()->setFocus();  // the usual first step is typing a lookup code
  resize(1000, 620);
  // Centering follows the resize, so it uses the final size.
  CenterOn(this, MainWindow());
}

void TItemsInfoFrm::showCount() {
  if (!countLabel_) return;
  const TDataSet* ds = grid_->ItemSet()->Query();
  // A closed query shows 0 records.
  countLabel_->setText(QStringLiteral("共 %1 条记录").arg(ds->Active() ? ds->RecordCount() : 0));
}

void TItemsInfoFrm::ImportClick() {
  // The list is reloaded only when the wizard finished with OK.
  if (!runImporter()) return;
  grid_->ItemSet()->Refresh(grid_->ItemSet()->IdFld);
}

void TItemsInfoFrm::closeEvent(QCloseEvent* event) {
  // The field position is stored before the base class handles the close.
  rememberedField_ = strip_->FieldIndex();
  TWinFrm::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------

TMaterialsInfoFrm::TMaterialsInfoFrm(QWidget* owner)
    : TItemsInfoFrm(new TMaterialclassTree, new TMaterialGrid, MaterialSearchIndex, owner) {
  setObjectName(QStringLiteral("MaterialsInfoFrm"));
  setWindowTitle(QStringLiteral("原料"));
  buildLayout();
}

bool TMaterialsInfoFrm::runImporter() { return RunMaterialImporter(this); }

// ---------------------------------------------------------------------------------------------

TProductsInfoFrm::TProductsInfoFrm(QWidget* owner)
    : TItemsInfoFrm(new TProductclassTree, new TProductGrid, ProductSearchIndex, owner) {
  setObjectName(QStringLiteral("ProductsInfoFrm"));
  setWindowTitle(QStringLiteral("产品资料"));
  details_ = new TProdetailsFra;
  buildLayout(details_);
  // Moving the selection shows the new row's bill of materials.
  Grid()->SetOnSelectChanged([this] { showCurrentBom(); });
  // Shows the first current row at once, before any move.
  showCurrentBom();
}

void TProductsInfoFrm::showCurrentBom() {
  const TItemSet* set = Grid()->ItemSet();
  if (!set->Query()->Active() || set->Query()->IsEmpty()) return;
  // A move raises both the selection and the current-row change: load each product once (again
  // when its code was changed, which the frame's title shows).
  const int id = set->IdFld->AsInteger();
  const QString code = set->CodeFld->AsString();
  // The same id with the same code skips the load; the same id with an edited code loads it again
  // and records the new code.
  if (id == details_->ProductId() && code == shownCode_) return;
  shownCode_ = code;
  RunCommand([&] { details_->ShowProduct(id); });
}

bool TProductsInfoFrm::runImporter() { return RunProductImporter(this); }

// ---------------------------------------------------------------------------------------------

void ShowMaterials() { (new TMaterialsInfoFrm)->show(); }

// Products open maximized; materials open at their own size.
void ShowProducts() { (new TProductsInfoFrm)->showMaximized(); }
