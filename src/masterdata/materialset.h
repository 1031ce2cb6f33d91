#pragma once
// Raw materials: what the company buys, keeps in stock and issues to production. The price is
// shown only to operators allowed to see prices; the stock is kept by the approved documents and
// only read here.
#include "masterdata/itemset.h"

class TMaterialFilter : public TItemFilter {
  Q_OBJECT
public:
  explicit TMaterialFilter(QObject* parent = nullptr);
};

class TMaterialSet : public TItemSet {
  Q_OBJECT
public:
  explicit TMaterialSet(QObject* parent = nullptr);

  TField* PriceFld;
  TField* StockFld;
};
