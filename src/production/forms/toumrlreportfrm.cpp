/*
 * Builds the material-progress window on one order. Its grid's list holds both the one-row order
 * set behind the header and the material lines counted in the status bar; ShowTouchanMaterials
 * loads an order and then shows the window maximized.
 */
#include "production/forms/toumrlreportfrm.h"

#include <memory>

#include "production/forms/tourchanmrlgrid.h"
#include "production/tourchanmrlset.h"

TTouMRLreportFrm::TTouMRLreportFrm(QWidget* owner)
    : TTouReportXFrm(QStringLiteral("TouMRLreportFrm"), QStringLiteral("领料进度"), new TTourchanMRLGrid, LayoutKey,
                     owner),
      grid_(static_cast<TTourchanMRLGrid*>(listGrid())) {
  // bindTo needs both sets, and they exist only once the base constructor has made the grid, which
  // makes its list.
  bindTo(grid_->MRLSet()->Touchans(), grid_->MRLSet()->DataSet());
}

void TTouMRLreportFrm::LoadTouchan(int id) { grid_->MRLSet()->LoadTouchan(id); }

TTouMRLreportFrm* ShowTouchanMaterials(int id) {
  // A failed statement (its message shown) leaves no half-filled window behind.
  auto window = std::make_unique<TTouMRLreportFrm>();
  window->LoadTouchan(id);
  window->showMaximized();
  return window.release();
}
