/*
 * Finder list of finished-product receipts, built on its own criteria object with only the common
 * tail fields; Where returns that criteria with its concrete type.
 */
#pragma once
// The finished-product receipts a finder lists.
#include "documents/billlist.h"
#include "documents/productsinwhere.h"

class TProductsinList : public TBillList {
  Q_OBJECT
public:
  explicit TProductsinList(QObject* parent = nullptr) : TBillList(TBillKindId::ProductsIn, new TProductsinWhere, parent) {
    addTailFields();
  }

  TProductsinWhere* Where() const { return static_cast<TProductsinWhere*>(TBillList::Where()); }
};
