/*
 * Builds the production progress window. The grid's list is computed at opening and again by 查询,
 * and the status bar counts its orders after each reset of the list. The current row's order id
 * opens one of the two order windows; double-click and Enter both open the material progress.
 */
#include "production/forms/toureportfrm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

#include "production/forms/reporttoolbar.h"
#include "production/forms/touinsreportfrm.h"
#include "production/forms/toumrlreportfrm.h"
#include "production/forms/touprogressgrid.h"
#include "production/touchanprogressset.h"
#include "ui/base/command.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/base/windowplacement.h"

TToureportFrm::TToureportFrm(QWidget* owner) : TWinFrm(owner), grid_(new TTouprogressGrid(this)) {
  setObjectName(QStringLiteral("ToureportFrm"));
  setWindowTitle(QStringLiteral("生产进度"));
  // Added at the top in reverse order: the last one added comes first.
  TqxPopupMenu* menu = grid_->PopupMenuQx();
  // With each item put on top, the menu reads 查看入库明细, 查看领料进度 and the separator, and then the
  // grid's own items.
  menu->AddMenuItem(QStringLiteral("-"), {}, true);
  menu->AddMenuItem(QStringLiteral("查看领料进度"), [this] { ShowMaterialsClick(); }, true);
  menu->AddMenuItem(QStringLiteral("查看入库明细"), [this] { ShowReceiptsClick(); }, true);
  grid_->SetOnDblClick([this] { ShowMaterialsClick(); });
  grid_->SetOnKeyDown([this](QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ShowMaterialsClick();
  });
  // The toolbar's query action calls QueryClick; only the operations button is kept from what
  // BuildReportToolBar returns.
  operations_ = BuildReportToolBar(this, grid_, [this] { QueryClick(); }).Operations;
  grid_->SetTag(LayoutKey);
  grid_->SetLayoutId(LayoutKey);
  setCentralWidget(grid_);
  countLabel_ = new QLabel(this);
  statusBar()->addWidget(countLabel_);
  // Keeps the count in step with every later recomputation that resets the list.
  connect(grid_->TouSet()->DataSet(), &TDataSet::DataReset, this, [this] { showCount(); });
  // The first computation runs at opening; the direct showCount below gives 0 if the list is not
  // active afterwards.
  RunCommand([this] { grid_->TouSet()->Recompute(); });
  showCount();
  resize(1000, 600);
  CenterOn(this, MainWindow());
  grid_->setFocus();
}

void TToureportFrm::QueryClick() { grid_->TouSet()->Recompute(); }

int TToureportFrm::currentTouchanId() const {
  const TDataSet* ds = grid_->TouSet()->DataSet();
  // 0 stands for no order. An inactive or empty list gives 0, which both Show handlers take as
  // nothing to open.
  if (!ds->Active() || ds->IsEmpty()) return 0;
  return grid_->TouSet()->TouchanIdFld->AsInteger();
}

void TToureportFrm::ShowReceiptsClick() {
  if (const int id = currentTouchanId()) ShowTouchanReceipts(id);
}

void TToureportFrm::ShowMaterialsClick() {
  if (const int id = currentTouchanId()) ShowTouchanMaterials(id);
}

QString TToureportFrm::StatusText() const { return countLabel_->text(); }

void TToureportFrm::showCount() {
  const TDataSet* ds = grid_->TouSet()->DataSet();
  // An inactive list shows 0 rather than being asked for its record count.
  countLabel_->setText(QStringLiteral("共 %1 个投产单").arg(ds->Active() ? ds->RecordCount() : 0));
}

TToureportFrm* ShowTouReport() {
  // Made without an owner, so it is a top-level window of its own.
  auto* window = new TToureportFrm;
  window->show();
  return window;
}
