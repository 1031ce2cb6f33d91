#include "documents/recalc.h"

#include <algorithm>

#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/recordset.h"

namespace {

// The sums over approved documents for the material or order whose Id is `id` (a column of the
// enclosing statement). Both line tables have indexes on their item and header columns.
QString stockExpression(const QString& id) {
  return QStringLiteral(
             "coalesce((select sum(h.SignId*d.Qty) from materialsindl d join materialsin h on h.Id=d.MastId "
             "where d.MaterialId=%1 and h.Checkman is not null),0) - "
             "coalesce((select sum(h.SignId*d.Qty) from materialsoutdl d join materialsout h on h.Id=d.MastId "
             "where d.MaterialId=%1 and h.Checkman is not null),0)")
      .arg(id);
}

QString comQtyExpression(const QString& id) {
  return QStringLiteral(
             "coalesce((select sum(h.SignId*d.Qty) from productsindl d join productsin h on h.Id=d.MastId "
             "where d.TouchanId=%1 and h.Checkman is not null),0)")
      .arg(id);
}

// Which rows a recomputation concerns: a condition on "Id" with its parameters.
struct TScope {
  QString Condition;
  TDBParameters Params;
};

TScope documentScope(const QString& linesTable, const QString& itemColumn, int mastId) {
  return {QStringLiteral("Id in (select %1 from %2 where MastId=:MastId)").arg(itemColumn, linesTable),
          {DBParam(QStringLiteral("MastId"), mastId)}};
}

// Far below what either engine accepts as parameters of one statement.
constexpr int kIdsPerStatement = 500;

QList<TScope> idScopes(const QList<int>& ids) {
  QList<TScope> scopes;
  for (int from = 0; from < ids.size(); from += kIdsPerStatement) {
    TScope s;
    QStringList names;
    for (int i = from; i < qMin(from + kIdsPerStatement, int(ids.size())); ++i) {
      const QString name = QStringLiteral("Id%1").arg(i - from);
      names << u':' + name;
      s.Params << DBParam(name, ids.at(i));
    }
    s.Condition = QStringLiteral("Id in (%1)").arg(names.join(u','));
    scopes << s;
  }
  return scopes;
}

// On the server database a recomputation first locks the rows it will write, in key order.
// Its sums are then read by a later statement, which sees every approval committed by another
// client meanwhile; without the lock two approvals touching one material at the same time
// would each write a sum that misses the other's document. The key order keeps two such
// recomputations from waiting on each other. The lock is the weaker one that an update of a
// column other than the key takes anyway: a client saving a document meanwhile holds the
// referenced materials and orders through its new lines' foreign keys, which a full row lock
// would wait for, and the two would deadlock. The file database lets one writer in at a time.
QString rowLock() { return Database->IsSqlServer() ? QStringLiteral(" order by Id for no key update") : QString(); }

QHash<int, double> storedStocks(const TScope& scope) {
  QHash<int, double> stocks;
  TRecordSet rows;
  rows.Open(QStringLiteral("select Id, Stock from materials where ") + scope.Condition + rowLock(), scope.Params);
  TDataSet* ds = rows.DataSet();
  for (int r = 0; r < ds->RecordCount(); ++r) stocks.insert(ds->ValueAt(r, 0).toInt(), ds->ValueAt(r, 1).toDouble());
  return stocks;
}

// Reads the stocks before, writes the new ones, and reads those that are now below 0.
TNegativeStocks recalcStock(const TScope& scope) {
  const QHash<int, double> before = storedStocks(scope);
  if (before.isEmpty()) return {};
  Database->ExecSQL(QStringLiteral("update materials set Stock=%1 where %2").arg(stockExpression(QStringLiteral("materials.Id")), scope.Condition),
                    scope.Params);
  TRecordSet rows;
  rows.Open(QStringLiteral("select Id, Code, Name, Stock from materials where Stock<0 and %1 order by Id").arg(scope.Condition),
            scope.Params);
  TNegativeStocks fallen;
  TDataSet* ds = rows.DataSet();
  for (int r = 0; r < ds->RecordCount(); ++r) {
    const int id = ds->ValueAt(r, 0).toInt();
    const double stock = ds->ValueAt(r, 3).toDouble();
    if (stock < before.value(id)) fallen << TNegativeStock{id, ds->ValueAt(r, 1).toString(), ds->ValueAt(r, 2).toString(), stock};
  }
  return fallen;
}

void recalcComQty(const TScope& scope) {
  if (Database->IsSqlServer()) {
    TRecordSet rows;
    rows.Open(QStringLiteral("select Id from touchans where ") + scope.Condition + rowLock(), scope.Params);
  }
  Database->ExecSQL(
      QStringLiteral("update touchans set ComQty=%1 where %2").arg(comQtyExpression(QStringLiteral("touchans.Id")), scope.Condition),
      scope.Params);
}

void lockRow(const QString& table, int id) {
  if (!Database->IsSqlServer()) return;
  TRecordSet rows;
  rows.Open(QStringLiteral("select Id from %1 where Id=:Id for no key update").arg(table), {DBParam(QStringLiteral("Id"), id)});
}

double scalarOf(const QString& expression, int id) {
  SharedRecordSet->Open(QStringLiteral("select %1").arg(expression), {DBParam(QStringLiteral("Id"), id)});
  return SharedRecordSet->Value0().toDouble();
}

}  // namespace

QString StockExpression(const QString& id) { return stockExpression(id); }
QString ComQtyExpression(const QString& id) { return comQtyExpression(id); }

double CalcStock(int materialId) { return scalarOf(stockExpression(QStringLiteral(":Id")), materialId); }

bool UpdateStock(int materialId) {
  lockRow(QStringLiteral("materials"), materialId);
  return Database->ExecSQL(QStringLiteral("update materials set Stock=%1 where Id=:Id").arg(stockExpression(QStringLiteral("materials.Id"))),
                           {DBParam(QStringLiteral("Id"), materialId)}) == 1;
}

double CalcComQty(int touchanId) { return scalarOf(comQtyExpression(QStringLiteral(":Id")), touchanId); }

bool UpdateComQty(int touchanId) {
  lockRow(QStringLiteral("touchans"), touchanId);
  return Database->ExecSQL(QStringLiteral("update touchans set ComQty=%1 where Id=:Id").arg(comQtyExpression(QStringLiteral("touchans.Id"))),
                           {DBParam(QStringLiteral("Id"), touchanId)}) == 1;
}

QString NegativeStockText(const TNegativeStocks& materials) {
  if (materials.isEmpty()) return {};
  QStringList lines;
  for (const TNegativeStock& m : materials)
    lines << QStringLiteral("%1 %2: %3").arg(m.Code, m.Name, QString::number(m.Stock, 'g', 12));
  return QStringLiteral("以下物料的库存已小于0:\r\n") + lines.join(QStringLiteral("\r\n"));
}

TNegativeStocks RecalcStockOfDocument(const QString& linesTable, int mastId) {
  return recalcStock(documentScope(linesTable, QStringLiteral("MaterialId"), mastId));
}

TNegativeStocks RecalcStockOfMaterials(const QList<int>& materialIds) {
  QList<int> ids = materialIds;
  std::sort(ids.begin(), ids.end());  // locked in key order, chunk after chunk
  TNegativeStocks fallen;
  for (const TScope& scope : idScopes(ids)) fallen << recalcStock(scope);
  return fallen;
}

void RecalcComQtyOfDocument(int mastId) {
  recalcComQty(documentScope(QStringLiteral("productsindl"), QStringLiteral("TouchanId"), mastId));
}

void RecalcComQtyOfOrders(const QList<int>& touchanIds) {
  QList<int> ids = touchanIds;
  std::sort(ids.begin(), ids.end());
  for (const TScope& scope : idScopes(ids)) recalcComQty(scope);
}
