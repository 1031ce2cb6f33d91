#pragma once
// Header of a finished-product receipt (table productsin): a direction only; the orders are
// named on the lines.
#include "documents/billheader.h"

class TProductsIn : public TBillHeader {
  Q_OBJECT
public:
  explicit TProductsIn(QObject* parent = nullptr);

protected:
  QString insertSql() const override;
  QString updateSql() const override;
  TDBParameters ownValues() const override { return {}; }
};
