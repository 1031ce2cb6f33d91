#pragma once
// TMaterialsinBillFrm: the "原料入库" window. Besides the common header it has the receipt type
// ("类别"); lines are added through the material picker.
#include "documents/forms/billfrm.h"
#include "documents/materialsinbill.h"

class TMaterialsinBillFrm : public TBillFrm {
  Q_OBJECT
public:
  explicit TMaterialsinBillFrm(QWidget* owner = nullptr);

  TMaterialsInBill* Bill() const { return static_cast<TMaterialsInBill*>(TBillFrm::Bill()); }
  TLookupComboBox* TypeBox() const { return typeBox_; }

protected:
  void pickLines() override;

private:
  TLookupComboBox* typeBox_;
};

// Opens a new "原料入库" window on the newest receipt.
TMaterialsinBillFrm* ShowMaterialsinBill();
