/*
 * Builds the finished-goods receipt window with only the common header; the production-order
 * picker gets the lines controller itself rather than its query.
 */
#include "documents/forms/productsinbillfrm.h"

#include "production/forms/touchanspick4productsinfrm.h"
#include "ui/base/windowplacement.h"

TProductsinBillFrm::TProductsinBillFrm(QWidget* owner) : TBillFrm(new TProductsinBill, owner ? owner : MainWindow()) {
  setObjectName(QStringLiteral("ProductsinBillFrm"));
}

void TProductsinBillFrm::pickLines() {
  ShowTouchanPickForProductsIn(Bill()->Details(), [this] { focusQty(); });
}

TProductsinBillFrm* ShowProductsinBill() {
  auto* window = new TProductsinBillFrm;
  ShowBillWindow(window);
  return window;
}
