/*
 * Shows the material requirement list in a window of its own, with the report tool bar and a
 * status line of counts. The constructor connects "查询" to Calculate, keeps the grid layout under
 * LayoutKey and computes once. Each reset of the dataset recounts the status line.
 */
#include "production/forms/mrlreportfrm.h"

#include <QLabel>
#include <QStatusBar>

#include "production/forms/mrlgrid.h"
#include "production/forms/reporttoolbar.h"
#include "production/mrlset.h"
#include "ui/base/command.h"
#include "ui/base/windowplacement.h"

TMRLreportFrm::TMRLreportFrm(QWidget* owner) : TWinFrm(owner), grid_(new TMRLGrid(this)) {
  setObjectName(QStringLiteral("MRLreportFrm"));
  setWindowTitle(QStringLiteral("物料需求"));
  operations_ = BuildReportToolBar(this, grid_, [this] { QueryClick(); }).Operations;
  grid_->SetTag(LayoutKey);
  grid_->SetLayoutId(LayoutKey);
  setCentralWidget(grid_);
  countLabel_ = new QLabel(this);
  statusBar()->addWidget(countLabel_);
  // A new computation, a sort or a filter all reset the rows.
  connect(grid_->MRLSet()->DataSet(), &TDataSet::DataReset, this, [this] { showCounts(); });
  // A failed statement has shown its message; the window still opens, empty, so that "查询"
  // can try again.
  RunCommand([this] { grid_->MRLSet()->Calculate(); });
  // Called directly as well, so the label has text even if the first computation sent no reset.
  showCounts();
  resize(1000, 600);
  CenterOn(this, MainWindow());
  grid_->setFocus();
}

void TMRLreportFrm::QueryClick() { grid_->MRLSet()->Calculate(); }

QString TMRLreportFrm::StatusText() const { return countLabel_->text(); }

void TMRLreportFrm::showCounts() {
  const TMRLSet* set = grid_->MRLSet();
  const int rows = set->DataSet()->RecordCount();
  int shortage = 0, belowLimit = 0;
  // Each row adds to at most one count, and a covered material adds to none, so with 10 rows, 2
  // short and 3 below limit, the line shows 10, 2 and 3.
  for (int r = 0; r < rows; ++r) {
    const TMRLRowState state = set->RowState(r);
    // A comparison adds 1 when true and 0 when false.
    shortage += state == TMRLRowState::Shortage;
    belowLimit += state == TMRLRowState::BelowLimit;
  }
  countLabel_->setText(QStringLiteral("共 %1 种物料, 短缺 %2 种, 低于库存下限 %3 种").arg(rows).arg(shortage).arg(belowLimit));
}

TMRLreportFrm* ShowMRLReport() {
  // No owner is passed, so each call makes a new, separate window.
  auto* window = new TMRLreportFrm;
  window->show();
  return window;
}
