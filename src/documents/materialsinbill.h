#pragma once
// The controller of the "原料入库" window.
#include "documents/bill.h"
#include "documents/materialsin.h"
#include "documents/materialsindl.h"

class TMaterialsInBill : public TBill {
  Q_OBJECT
public:
  explicit TMaterialsInBill(QObject* parent = nullptr) : TBill(new TMaterialsIn, new TMaterialsIndl, parent) {}

  TMaterialsIn* Master() const { return static_cast<TMaterialsIn*>(TBill::Master()); }
  TMaterialsIndl* Details() const { return static_cast<TMaterialsIndl*>(TBill::Details()); }

protected:
  // A new receipt takes direction 1 and type 1.
  void fillNewHeader() override {
    TBill::fillNewHeader();
    Master()->TypeIdFld->Field->SetAsInteger(1);
  }
};
