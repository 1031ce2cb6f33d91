/*
 * Builds the lines of a finished-product receipt, each naming one production order whose product
 * columns come through a join of productsindl, touchans and products. AppendTouchan appends a line
 * and fills in the order and its product from an order view. Recalculation here updates the
 * orders' completed quantity instead of stock, so it never reports a negative stock.
 */
#include "documents/productsindl.h"

#include "admin/captions.h"
#include "production/touchanviewset.h"

TProductsIndl::TProductsIndl(QObject* parent) : TBillLines(TBillKindId::ProductsIn, parent) {
  // Read-only: a changed order would be stored without its product's columns.
  TouchanIdFld = AddField(TFieldType::Integer, QStringLiteral("TouchanId"), QStringLiteral("TouchanId"), true);
  TouchanIdFld->SetReadOnly(true);
  itemIdFld_ = TouchanIdFld;
  ProductIdFld = AddField(TFieldType::Integer, QStringLiteral("ProductId"), QStringLiteral("ProductId"), true);
  ProductIdFld->SetReadOnly(true);
  // Text columns are named "Product" plus the products column, e.g. "Name" gives ProductName, each
  // 50 wide.
  const auto text = [this](const char* column) {
    const QString name = QLatin1String(column);
    return addItemText(QStringLiteral("Product") + name, ProductCaption(name), 50);
  };
  ProductCodeFld = text("Code");
  ProductNameFld = text("Name");
  ProductS1Fld = text("S1");
  ProductS2Fld = text("S2");
  ProductS3Fld = text("S3");
  ProductS4Fld = text("S4");
  ProductS5Fld = text("S5");
  addAmountFields();
}

// The joins are inner, so a line whose order or product is gone is not read. ProductId comes from
// products through the order, not from the line.
QString TProductsIndl::selectSql() const {
  return QStringLiteral(
      "SELECT d.dlId AS DeleId, d.*, p.Id as ProductId, p.Code AS ProductCode, p.Name AS ProductName, "
      "p.S1 AS ProductS1, p.S2 AS ProductS2, p.S3 AS ProductS3, p.S4 AS ProductS4, p.S5 AS ProductS5 "
      "FROM productsindl d, touchans t, products p where d.TouchanId=t.Id and t.ProductId=p.Id and MastId=:MastId "
      "order by d.dlId");
}

void TProductsIndl::AppendTouchan(const TTouchanViewSet& orders) {
  // The line is appended first so that the copies below land in the new record.
  AppendLine();
  TouchanIdFld->SetValue(orders.IdFld->Value());
  const QList<std::pair<TField*, TField*>> copies = {
      {ProductIdFld, orders.ProductIdFld}, {ProductCodeFld, orders.ProductCodeFld}, {ProductNameFld, orders.ProductNameFld},
      {ProductS1Fld, orders.ProductS1Fld}, {ProductS2Fld, orders.ProductS2Fld},     {ProductS3Fld, orders.ProductS3Fld},
      {ProductS4Fld, orders.ProductS4Fld}, {ProductS5Fld, orders.ProductS5Fld}};
  for (const auto& [mine, theirs] : copies) mine->SetValue(theirs->Value());
}

// The returned list is always empty because no material stock is touched.
TNegativeStocks TProductsIndl::RecalcDocument(int mastId) {
  RecalcComQtyOfDocument(mastId);
  return {};
}

TNegativeStocks TProductsIndl::RecalcItems(const QList<int>& ids) {
  RecalcComQtyOfOrders(ids);
  return {};
}
