#pragma once
// TProductsinBillFrm: the "成品入库" window. Each line names a production order, added through
// the order picker.
#include "documents/forms/billfrm.h"
#include "documents/productsinbill.h"

class TProductsinBillFrm : public TBillFrm {
  Q_OBJECT
public:
  explicit TProductsinBillFrm(QWidget* owner = nullptr);

  TProductsinBill* Bill() const { return static_cast<TProductsinBill*>(TBillFrm::Bill()); }

protected:
  void pickLines() override;
};

// Opens a new "成品入库" window on the newest receipt.
TProductsinBillFrm* ShowProductsinBill();
