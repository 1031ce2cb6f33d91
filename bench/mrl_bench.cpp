// Times the two production lists that sum over many rows, over a generated database (scale 100:
// 100,000 materials, 20,000 products with 200,000 BOM lines, 20,000 orders of which about 6,000
// are in execution, 20,000 finished-product documents with about 100,000 lines), each beside a
// hand-written baseline run in the same process on the same connection:
//   - the material requirement list (TMRLSet::Calculate) against one SQL statement computing the
//     same totals (orders in execution joined with the BOM lines and the materials, grouped by
//     material) read with the SQLite library directly, the shortage and below-limit figures
//     worked out in the loop; the rows must agree material by material;
//   - the production progress list (TTouchanProgressSet::Recompute) against its two statements
//     run bare (orders and receipt sums read with the SQLite library, the sums put beside their
//     orders through a hash); the rows must agree order by order.
//
//   mochuan-mrl-bench [--scale N] [--db FILE]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "benchutil.h"
#include "data/workcopy/dataset.h"
#include "production/mrlset.h"
#include "production/touchanprogressset.h"
#include "scaledb.h"

namespace {

// ---- requirement list

const char* const kRequirementSql =
    "select b.MaterialId, sum(b.Qty * t.Qty), m.Stock, m.F3, m.Code, m.Name, m.S1, m.S2, m.S3, m.S4, m.S5 "
    "from touchans t join productbom b on b.ProductId = t.ProductId join materials m on m.Id = b.MaterialId "
    "where t.Status = ?1 group by b.MaterialId";

struct TRequirementRow {
  qint64 MaterialId = 0;
  double Require = 0;
  std::optional<double> Stock, Duan, BelowLimit;
};

struct TRequirementList {
  std::vector<TRequirementRow> Rows;
  TTextColumn Texts[7];  // code, name, S1 .. S5
};

std::optional<double> optionalDouble(sqlite3_stmt* stmt, int c) {
  if (sqlite3_column_type(stmt, c) == SQLITE_NULL) return std::nullopt;
  return sqlite3_column_double(stmt, c);
}

TRequirementList requirementsBySql(sqlite3* db) {
  TRequirementList list;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, kRequirementSql, -1, &stmt, nullptr);
  const QByteArray running = QStringLiteral("执行").toUtf8();
  sqlite3_bind_text(stmt, 1, running.constData(), int(running.size()), SQLITE_STATIC);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    TRequirementRow row;
    row.MaterialId = sqlite3_column_int64(stmt, 0);
    row.Require = sqlite3_column_double(stmt, 1);
    row.Stock = optionalDouble(stmt, 2);
    const double limit = sqlite3_column_double(stmt, 3);
    const double left = row.Stock.value_or(0) - row.Require;
    if (left < 0) row.Duan = left;
    if (limit > 0 && left - limit < 0) row.BelowLimit = left - limit;
    list.Rows.push_back(row);
    for (int t = 0; t < 7; ++t)
      list.Texts[t].AppendUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4 + t)),
                               sqlite3_column_bytes(stmt, 4 + t));
  }
  sqlite3_finalize(stmt);
  return list;
}

std::optional<double> optionalAt(const TDataSet& ds, int row, const TField* f) {
  const QVariant v = ds.ValueAt(row, f->Index());
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

// The program's list against the statement's, material by material (the program lists them in
// the order they are first met, the statement by material).
bool sameRequirements(const TMRLSet& set, const TRequirementList& sql, QString& detail) {
  const TDataSet& ds = *set.DataSet();
  if (size_t(ds.RecordCount()) != sql.Rows.size()) {
    detail = QStringLiteral("%1 rows against %2").arg(ds.RecordCount()).arg(sql.Rows.size());
    return false;
  }
  std::unordered_map<qint64, size_t> at;
  for (size_t i = 0; i < sql.Rows.size(); ++i) at[sql.Rows[i].MaterialId] = i;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    const qint64 id = ds.ValueAt(r, set.MaterialIdFld->Index()).toLongLong();
    const auto found = at.find(id);
    if (found == at.end()) {
      detail = QStringLiteral("material %1 is not in the statement's list").arg(id);
      return false;
    }
    const TRequirementRow& s = sql.Rows[found->second];
    const bool same = ds.ValueAt(r, set.RequireQtyFld->Index()).toDouble() == s.Require &&
                      optionalAt(ds, r, set.StockQtyFld) == s.Stock && optionalAt(ds, r, set.DuanQtyFld) == s.Duan &&
                      optionalAt(ds, r, set.BelowLimitQtyFld) == s.BelowLimit &&
                      ds.ValueAt(r, set.MaterialCodeFld->Index()).toString() == sql.Texts[0].At(found->second) &&
                      ds.ValueAt(r, set.MaterialS5Fld->Index()).toString() == sql.Texts[6].At(found->second);
    if (!same) {
      detail = QStringLiteral("material %1 differs").arg(id);
      return false;
    }
  }
  return true;
}

// ---- progress

const char* const kOrdersSql =
    "select Id, ProductId, ProductCode, ProductName, ProductS1, ProductS2, ProductS3, ProductS4, ProductS5, Qty, "
    "ComQty from TouchanView order by Id";
const char* const kSumsSql =
    "select tc.Id, pi.SignId, sum(pl.qty) from touchans tc, productsin pi, productsindl pl "
    "where pi.Id=pl.MastId and pl.TouchanId=tc.Id group by tc.Id, pi.SignId";

struct TProgressList {
  std::vector<qint64> Ids, ProductIds;
  TTextColumn Texts[7];
  std::vector<double> Qty, ComQty;
  std::vector<std::optional<double>> In, Out, Progress;
};

quint64 sumKey(qint64 id, qint64 sign) { return (quint64(quint32(id)) << 32) | quint32(sign); }

TProgressList progressBySql(sqlite3* db) {
  std::unordered_map<quint64, double> sums;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, kSumsSql, -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    sums[sumKey(sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1))] = sqlite3_column_double(stmt, 2);
  sqlite3_finalize(stmt);

  TProgressList list;
  const auto sumOf = [&sums](qint64 id, int sign) -> std::optional<double> {
    const auto found = sums.find(sumKey(id, sign));
    if (found == sums.end()) return std::nullopt;
    return found->second;
  };
  sqlite3_prepare_v2(db, kOrdersSql, -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const qint64 id = sqlite3_column_int64(stmt, 0);
    list.Ids.push_back(id);
    list.ProductIds.push_back(sqlite3_column_int64(stmt, 1));
    for (int t = 0; t < 7; ++t)
      list.Texts[t].AppendUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2 + t)),
                               sqlite3_column_bytes(stmt, 2 + t));
    const double qty = sqlite3_column_double(stmt, 9), comQty = sqlite3_column_double(stmt, 10);
    list.Qty.push_back(qty);
    list.ComQty.push_back(comQty);
    list.In.push_back(sumOf(id, 1));
    list.Out.push_back(sumOf(id, -1));
    list.Progress.push_back(qty != 0 ? std::optional<double>(comQty / qty) : std::nullopt);
  }
  sqlite3_finalize(stmt);
  return list;
}

bool sameProgress(const TTouchanProgressSet& set, const TProgressList& sql, QString& detail) {
  const TDataSet& ds = *set.DataSet();
  if (size_t(ds.RecordCount()) != sql.Ids.size()) {
    detail = QStringLiteral("%1 rows against %2").arg(ds.RecordCount()).arg(sql.Ids.size());
    return false;
  }
  for (int r = 0; r < ds.RecordCount(); ++r) {
    const size_t i = size_t(r);
    const bool same = ds.ValueAt(r, set.TouchanIdFld->Index()).toLongLong() == sql.Ids[i] &&
                      optionalAt(ds, r, set.QtyInFld) == sql.In[i] && optionalAt(ds, r, set.QtyOutFld) == sql.Out[i] &&
                      optionalAt(ds, r, set.ProgressFld) == sql.Progress[i] &&
                      ds.ValueAt(r, set.ProductNameFld->Index()).toString() == sql.Texts[1].At(i);
    if (!same) {
      detail = QStringLiteral("order %1 differs").arg(sql.Ids[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchSummary summary("mochuan-mrl-bench");
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp);

    TMRLSet mrl;
    TRequirementList bySql;
    const TPairTiming requirement =
        bestOfPair(5, [&] { mrl.Calculate(); }, [&] { bySql = requirementsBySql(raw); });
    QString detail;
    std::printf("requirement list: %d materials\n", mrl.DataSet()->RecordCount());
    summary.Time("requirement", "requirement list: Calculate", requirement, 2,
                 TBenchSummary::Same(sameRequirements(mrl, bySql, detail) && !bySql.Rows.empty(), detail));

    TTouchanProgressSet progress;
    TProgressList progressSql;
    const TPairTiming recompute =
        bestOfPair(5, [&] { progress.Recompute(); }, [&] { progressSql = progressBySql(raw); });
    std::printf("progress list: %d orders\n", progress.DataSet()->RecordCount());
    summary.Time("progress", "progress list: Recompute", recompute, 2,
                 TBenchSummary::Same(sameProgress(progress, progressSql, detail) && !progressSql.Ids.empty(), detail));
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
  }
  return summary.Finish();
}
