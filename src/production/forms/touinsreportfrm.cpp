/*
 * Builds the receipt-detail window on one order. The grid's own list supplies both the order bound
 * to the header and the lines counted in the status bar, and ShowTouchanReceipts loads an order
 * before it shows the window maximized.
 */
#include "production/forms/touinsreportfrm.h"

#include <memory>

#include "production/forms/tourchaninsgrid.h"
#include "production/tourchaninsset.h"

TTouInsreportFrm::TTouInsreportFrm(QWidget* owner)
    : TTouReportXFrm(QStringLiteral("TouInsreportFrm"), QStringLiteral("产品入库明细表"), new TTourchanInsGrid,
                     LayoutKey, owner),
      grid_(static_cast<TTourchanInsGrid*>(listGrid())) {
  bindTo(grid_->InsSet()->Touchans(), grid_->InsSet()->DataSet());
}

void TTouInsreportFrm::LoadTouchan(int id) { grid_->InsSet()->LoadTouchan(id); }

TTouInsreportFrm* ShowTouchanReceipts(int id) {
  // A failed statement (its message shown) leaves no half-filled window behind.
  auto window = std::make_unique<TTouInsreportFrm>();
  window->LoadTouchan(id);
  window->showMaximized();
  // The window is released only after loading and showing succeeded; an exception before this
  // point deletes it.
  return window.release();
}
