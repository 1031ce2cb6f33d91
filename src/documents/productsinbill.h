/*
 * Controller of the finished-product receipt window, pairing a productsin header with its lines
 * and returning them with their concrete types.
 */
#pragma once
// The controller of the "成品入库" window.
#include "documents/bill.h"
#include "documents/productsin.h"
#include "documents/productsindl.h"

class TProductsinBill : public TBill {
  Q_OBJECT
public:
  explicit TProductsinBill(QObject* parent = nullptr) : TBill(new TProductsIn, new TProductsIndl, parent) {}

  TProductsIn* Master() const { return static_cast<TProductsIn*>(TBill::Master()); }
  TProductsIndl* Details() const { return static_cast<TProductsIndl*>(TBill::Details()); }
};
