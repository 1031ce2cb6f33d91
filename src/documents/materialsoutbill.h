/*
 * Controller of the material issue window, pairing a material issue header with its lines; Master
 * and Details return them with their concrete types.
 */
#pragma once
// The controller of the "领料出库" window.
#include "documents/bill.h"
#include "documents/materialsout.h"
#include "documents/materialsoutdl.h"

class TMaterialsoutBill : public TBill {
  Q_OBJECT
public:
  explicit TMaterialsoutBill(QObject* parent = nullptr) : TBill(new TMaterialsOut, new TMaterialsOutdl, parent) {}

  TMaterialsOut* Master() const { return static_cast<TMaterialsOut*>(TBill::Master()); }
  TMaterialsOutdl* Details() const { return static_cast<TMaterialsOutdl*>(TBill::Details()); }
};
