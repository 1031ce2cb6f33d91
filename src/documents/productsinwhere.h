#pragma once
// Criteria of the finished-product receipt finder.
#include "documents/billwhere.h"

class TProductsinWhere : public TBillWhere {
  Q_OBJECT
public:
  explicit TProductsinWhere(QObject* parent = nullptr) : TBillWhere(parent) { addTail(TBillKindId::ProductsIn); }
};
