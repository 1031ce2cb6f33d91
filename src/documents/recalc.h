#pragma once
// The two quantities derived from approved documents, recomputed from scratch whenever a
// document that names them is approved, un-approved or deleted:
//   materials.Stock  = receipts - issues, each line counted with its header's direction
//   touchans.ComQty  = finished-product receipts, each line with its header's direction
// A document counts exactly when its Checkman is not NULL. Nothing else of a material or an
// order is written (an order's status stays as it is).
//
// Each recomputation is one grouped statement for all items concerned, run inside the
// caller's transaction, so the approval just written is already counted.
#include <QList>
#include <QString>

// The SQL expressions of the two quantities for the material (order) whose Id is the column or
// parameter `id`, for statements that compare or write many at once.
QString StockExpression(const QString& id);
QString ComQtyExpression(const QString& id);

double CalcStock(int materialId);
bool UpdateStock(int materialId);  // true when the material exists
double CalcComQty(int touchanId);
bool UpdateComQty(int touchanId);  // true when the order exists

// A material whose stock a recomputation took below 0 (or further below).
struct TNegativeStock {
  int MaterialId = 0;
  QString Code;
  QString Name;
  double Stock = 0;
};
using TNegativeStocks = QList<TNegativeStock>;

// The operator's message listing them; empty for none.
QString NegativeStockText(const TNegativeStocks& materials);

// The stock of every material named by the stored lines of header `mastId` in `linesTable`
// (materialsindl or materialsoutdl).
TNegativeStocks RecalcStockOfDocument(const QString& linesTable, int mastId);
TNegativeStocks RecalcStockOfMaterials(const QList<int>& materialIds);
// The completed quantity of every order named by the stored lines of product receipt `mastId`.
void RecalcComQtyOfDocument(int mastId);
void RecalcComQtyOfOrders(const QList<int>& touchanIds);
