/*
 * Helpers shared by the generators: per-month document counters, a set-based recompute of stock
 * and completed quantities from approved documents, and rounding to cents.
 */
#include "schema/datagen.h"

#include <cmath>

#include "data/sql/database.h"
#include "schema/schemainstaller.h"

QString TDocNumbers::Next(const QDate& date) {
  const QString month = date.toString(QStringLiteral("yyMM"));
  // Each "yyMM" key has its own counter: the third document in a month gets the prefix, the four
  // month digits, then "0003".
  const int counter = ++lastOfMonth_[month];
  return prefix_ + month + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

void RecomputeStockAndCompletion(TDatabase& db) {
  // One pass over the lines, aggregated and joined, rather than a correlated sum per row: the
  // tables were just filled and have no planner statistics yet.
  ExecRawSql(db, QStringLiteral("update materials set Stock = 0"));
  ExecRawSql(db, QStringLiteral(
      "update materials set Stock = t.Qty from ("
      " select u.MaterialId, sum(u.Qty) as Qty from ("
      "  select d.MaterialId, h.SignId * d.Qty as Qty from materialsindl d"
      "   inner join materialsin h on h.Id = d.MastId where h.Checkman is not null"
      "  union all"
      "  select d.MaterialId, -h.SignId * d.Qty from materialsoutdl d"
      "   inner join materialsout h on h.Id = d.MastId where h.Checkman is not null"
      " ) u group by u.MaterialId"
      ") t where t.MaterialId = materials.Id"));
  ExecRawSql(db, QStringLiteral("update touchans set ComQty = 0"));
  ExecRawSql(db, QStringLiteral(
      "update touchans set ComQty = t.Qty from ("
      " select d.TouchanId, sum(h.SignId * d.Qty) as Qty from productsindl d"
      "  inner join productsin h on h.Id = d.MastId where h.Checkman is not null group by d.TouchanId"
      ") t where t.TouchanId = touchans.Id"));
}

// 1.006 becomes 100.6, rounds to 101 and returns 1.01; halves round away from zero.
double RoundMoney(double value) { return std::round(value * 100.0) / 100.0; }
