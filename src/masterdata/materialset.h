#pragma once
// Raw materials: what the company buys, keeps in stock and issues to production. The price is
// shown only to operators allowed to see prices; the stock is kept by the approved documents and
// only read here.
#include <QVariant>

#include "masterdata/itemset.h"

// How a material's stock stands against its limits: below the lower limit (F3) or above the
// upper limit (F4). A limit of 0 or none is not set; an empty stock counts as 0.
enum class TStockWarning { None, BelowLower, AboveUpper };
TStockWarning StockWarning(const QVariant& stock, const QVariant& lowerLimit, const QVariant& upperLimit);

class TMaterialFilter : public TItemFilter {
  Q_OBJECT
public:
  explicit TMaterialFilter(QObject* parent = nullptr);
};

class TMaterialSet : public TItemSet {
  Q_OBJECT
public:
  explicit TMaterialSet(QObject* parent = nullptr);

  // The warning of the loaded record at `row` (counted from 0, filter and sort as loaded).
  TStockWarning StockWarningAt(int row) const;

  TField* PriceFld;
  TField* StockFld;
};
