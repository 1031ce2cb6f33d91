// Measures the working copy on generated data, each figure beside a hand-written baseline run
// in the same process: opening the materials (against the raw SQLite read loop over all
// columns; the row counts must be equal), a three-criterion filter (against a loop over a typed,
// column-stored copy of the three columns; the hits must be equal), and the memory per row
// (against the raw size of the values).
//
//   mochuan-bench [--scale N] [--db FILE]     (default: 100, i.e. 100,000 materials)
#include <sqlite3.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "scaledb.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/queryset.h"
#include "data/sql/sqlitevalue.h"

namespace {

const char* kMaterialsSql = "select * from Materials";
const char* kFilter = "Name like '%钢%' and Price > 10 and Code like 'M0%'";

// The least a reader can do: step through every row and look at every value once.
qint64 rawReadLoop(sqlite3* db, qint64* rawBytes) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, kMaterialsSql, -1, &stmt, nullptr);
  qint64 rows = 0, bytes = 0;
  volatile double sink = 0;  // keeps the reads from being optimised away
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: sink += sqlite3_column_int64(stmt, c); bytes += 8; break;
        case SQLITE_FLOAT: sink += sqlite3_column_double(stmt, c); bytes += 8; break;
        case SQLITE_TEXT: sqlite3_column_text(stmt, c); bytes += sqlite3_column_bytes(stmt, c); break;
        case SQLITE_BLOB: bytes += sqlite3_column_bytes(stmt, c); break;
        default: break;
      }
    }
  }
  sqlite3_finalize(stmt);
  if (rawBytes) *rawBytes = bytes;
  return rows;
}

// The three columns the filter reads, copied out typed and column by column.
struct PlainRows {
  TTextColumn name, code;
  std::vector<double> price;
};

PlainRows plainCopy(TDataSet& ds) {
  PlainRows p;
  const int n = ds.RecordCount();
  const int name = ds.FieldByName("Name")->Index(), code = ds.FieldByName("Code")->Index(),
            price = ds.FieldByName("Price")->Index();
  for (int r = 0; r < n; ++r) {
    p.name.Append(ds.ValueAt(r, name).toString());  // nulls as empty texts: they match no 'like'
    p.code.Append(ds.ValueAt(r, code).toString());
    p.price.push_back(ds.ValueAt(r, price).toDouble());  // nulls as 0: not > 10
  }
  return p;
}

// The filter kFilter written out by hand over the copy, with the program's case rule.
int plainFilter(const PlainRows& p) {
  static const QString steel = QStringLiteral("钢"), prefix = QStringLiteral("M0");
  static const Qt::CaseSensitivity steelCase = caseRuleFor(steel), prefixCase = caseRuleFor(prefix);
  int hits = 0;
  for (size_t i = 0; i < p.price.size(); ++i)
    if (p.name.At(i).contains(steel, steelCase) && p.price[i] > 10 && p.code.At(i).startsWith(prefix, prefixCase))
      ++hits;
  return hits;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBenchSummary summary("mochuan-bench");
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp);

    qint64 rawBytes = 0;
    const qint64 rows = rawReadLoop(raw, &rawBytes);  // also warms the page cache
    std::printf("%lld materials, %.1f bytes of raw data per row\n\n", rows, double(rawBytes) / rows);

    // Goal: the working copy decodes every text into UTF-16 and stores every value in its
    // column; that may add at most 60% to what SQLite itself spends on stepping through the
    // rows and handing out the values. A new working copy every time, as a window makes one;
    // the old one goes untimed.
    std::unique_ptr<TQuerySet> set;
    qint64 rawRows = 0;
    const TPairTiming open = bestOfPair(
        11, [&] { set.reset(); }, [&] { (set = std::make_unique<TQuerySet>())->Open(kMaterialsSql); }, {},
        [&] { rawRows = rawReadLoop(raw, nullptr); });
    TDataSet& ds = *set->Query();
    summary.Time("open", "open materials into a working copy", open, 1.6,
                 TBenchSummary::Same(ds.RecordCount() == rawRows, QString("working copy %1 rows, raw loop %2")
                                                                       .arg(ds.RecordCount())
                                                                       .arg(rawRows)));

    // Goal: the filter text is compiled into a tree of nodes evaluated per row (a virtual call
    // per node); more than twice the loop written for this one filter would mean work per row
    // beyond that, such as building values.
    const PlainRows plain = plainCopy(ds);
    int plainHits = 0, hits = 0;
    const TPairTiming filter = bestOfPair(
        9, [&] { ds.SetFiltered(false); },
        [&] {
          ds.SetFilter(kFilter);
          ds.SetFiltered(true);
          hits = ds.RecordCount();
        },
        {}, [&] { plainHits = plainFilter(plain); });
    summary.Time("filter", "three-criterion filter", filter, 2,
                 TBenchSummary::Same(hits == plainHits && hits > 0,
                                     QString("filter found %1 rows, the plain loop %2").arg(hits).arg(plainHits)));
    ds.SetFiltered(false);

    // Goal: texts are kept as UTF-16 (twice the UTF-8 of codes and numbers) with an offset and a
    // length per cell, numbers as 8 bytes and a null bit per cell: up to three times the raw size.
    summary.Ratio("memory", "working copy memory per row", double(ds.MemoryUsage()) / ds.RecordCount(),
                  double(rawBytes) / rows, "B", 3);
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const EAbort&) {
    return 2;
  }
  return summary.Finish();
}
