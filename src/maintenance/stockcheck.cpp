/*
 * Compares each material's stored stock and each order's stored completed quantity with a value
 * recomputed in SQL, and rewrites the ones that disagree. Both queries return id, code, name,
 * stored value and computed value in that column order, and collect reads them by position.
 * FindDerivedDifferences runs both queries; FixDerivedDifferences splits its input by kind and
 * hands the ids to the recalculation routines inside one transaction.
 */
#include "maintenance/stockcheck.h"

#include <cmath>

#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "documents/recalc.h"

namespace {

// Quantities are sums of typed decimals; a difference in the last binary places is none.
bool differs(const QVariant& stored, double computed) {
  // A null stored value always counts as a difference.
  if (stored.isNull()) return true;
  const double s = stored.toDouble();
  // The tolerance is absolute (1e-9) below 1 and relative above: for computed 250 it is 2.5e-7, so
  // a stored 250.0000001 is treated as equal.
  return std::fabs(s - computed) > 1e-9 * std::max(1.0, std::fabs(computed));
}

void collect(TDerivedDifference::Kind kind, const QString& sql, TDerivedDifferences& out) {
  TRecordSet rows;
  rows.Open(sql);
  TDataSet* ds = rows.DataSet();
  for (int r = 0; r < ds->RecordCount(); ++r) {
    const QVariant stored = ds->ValueAt(r, 3);
    const double computed = ds->ValueAt(r, 4).toDouble();
    if (!differs(stored, computed)) continue;
    // Rows are appended in query order: materials by id, then orders by id.
    out << TDerivedDifference{kind, ds->ValueAt(r, 0).toInt(), ds->ValueAt(r, 1).toString(), ds->ValueAt(r, 2).toString(),
                              stored.isNull(), stored.toDouble(), computed};
  }
}

}  // namespace

TDerivedDifferences FindDerivedDifferences() {
  TDerivedDifferences out;
  collect(TDerivedDifference::Stock,
          QStringLiteral("select Id, Code, Name, Stock, %1 from materials order by Id")
              .arg(StockExpression(QStringLiteral("materials.Id"))),
          out);
  // The left join keeps orders whose product is missing; their null code and name become empty
  // strings.
  collect(TDerivedDifference::ComQty,
          QStringLiteral("select touchans.Id, p.Code, p.Name, touchans.ComQty, %1 from touchans "
                         "left join products p on p.Id=touchans.ProductId order by touchans.Id")
              .arg(ComQtyExpression(QStringLiteral("touchans.Id"))),
          out);
  return out;
}

void FixDerivedDifferences(const TDerivedDifferences& differences) {
  QList<int> materials, orders;
  for (const TDerivedDifference& d : differences) (d.What == TDerivedDifference::Stock ? materials : orders) << d.Id;
  InTransaction([&] {
    RecalcStockOfMaterials(materials);
    RecalcComQtyOfOrders(orders);
  });
}

QString DifferenceLine(const TDerivedDifference& d) {
  // Fifteen significant digits in 'g' form show 12.5 without trailing zeros but keep enough digits
  // to reveal small differences.
  const QString stored = d.StoredNull ? QStringLiteral("(空)") : QString::number(d.Stored, 'g', 15);
  return QStringLiteral("%1 %2 %3 %4: 记录 %5, 按已审核单据计算 %6")
      .arg(d.What == TDerivedDifference::Stock ? QStringLiteral("物料库存") : QStringLiteral("订单完工数量"))
      .arg(d.Id)
      .arg(d.Code, d.Name, stored, QString::number(d.Computed, 'g', 15));
}
