#pragma once
// Lines of a finished-product receipt (table productsindl): one production order each, with
// that order's product (read with the lines, or copied in by the order picker).
#include "documents/billlines.h"

class TTouchanViewSet;

class TProductsIndl : public TBillLines {
  Q_OBJECT
public:
  explicit TProductsIndl(QObject* parent = nullptr);

  // Appends a new line for the current order of `orders` (an order list or picker), left in
  // insert state with its quantity still empty.
  void AppendTouchan(const TTouchanViewSet& orders);

  // The completed quantity of the orders of the loaded document's stored lines.
  void RecalcComQty() { RecalcDocument(MastId()); }
  TNegativeStocks RecalcDocument(int mastId) override;
  TNegativeStocks RecalcItems(const QList<int>& ids) override;

  TField* TouchanIdFld;
  TField* ProductIdFld;
  TField* ProductCodeFld;
  TField* ProductNameFld;
  TField* ProductS1Fld;
  TField* ProductS2Fld;
  TField* ProductS3Fld;
  TField* ProductS4Fld;
  TField* ProductS5Fld;

protected:
  QString selectSql() const override;
};
