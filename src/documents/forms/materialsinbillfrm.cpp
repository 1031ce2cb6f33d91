/*
 * Builds the receipt window on a new receipt controller, adds the receipt-type drop-down to the
 * first header row, and opens the material picker for new lines.
 */
#include "documents/forms/materialsinbillfrm.h"

#include "documents/forms/lookupcombobox.h"
#include "masterdata/forms/materialspickfrm.h"
#include "ui/base/windowplacement.h"

TMaterialsinBillFrm::TMaterialsinBillFrm(QWidget* owner)
    : TBillFrm(new TMaterialsInBill, owner ? owner : MainWindow()), typeBox_(new TLookupComboBox(HeaderArea())) {
  setObjectName(QStringLiteral("MaterialsinBillFrm"));
  typeBox_->setObjectName(QStringLiteral("cbxType1"));
  typeBox_->SetLookup(Bill()->Master()->TypeIdFld);
  typeBox_->setMinimumContentsLength(6);
  insertHeaderBox(QStringLiteral("类别"), typeBox_);
  // Registered so that it turns cream when the receipt may not be changed.
  addEditableBox(typeBox_);
}

void TMaterialsinBillFrm::pickLines() {
  PickForReceipt(Bill()->Details()->Query(), [this] { focusQty(); });
}

TMaterialsinBillFrm* ShowMaterialsinBill() {
  auto* window = new TMaterialsinBillFrm;
  ShowBillWindow(window);
  return window;
}
