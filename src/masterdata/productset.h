#pragma once
// Products: what the company makes. Each has a bill of materials, which goes with it when the
// product is deleted.
#include "masterdata/itemset.h"

class TProductFilter : public TItemFilter {
  Q_OBJECT
public:
  explicit TProductFilter(QObject* parent = nullptr);
};

class TProductSet : public TItemSet {
  Q_OBJECT
public:
  explicit TProductSet(QObject* parent = nullptr);

  TField* F1Fld;

protected:
  int deleteRows(int id) override;
};
