// Measures the working copy on generated data, each figure beside a hand-written baseline run
// in the same process: opening the materials (against a raw SQLite read loop), a three-criterion
// filter (against a plain loop over strings), and the memory per row (against the raw size).
//
//   mochuan-bench [--scale N] [--db FILE]     (default: 100, i.e. 100,000 materials)
#include <sqlite3.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchutil.h"
#include "scaledb.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/queryset.h"
#include "data/sqlitevalue.h"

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

struct PlainRows {
  std::vector<QString> name, code;
  std::vector<double> price;
};

PlainRows plainCopy(TDataSet& ds) {
  PlainRows p;
  const int n = ds.RecordCount();
  const int name = ds.FieldByName("Name")->Index(), code = ds.FieldByName("Code")->Index(),
            price = ds.FieldByName("Price")->Index();
  for (int r = 0; r < n; ++r) {
    p.name.push_back(ds.ValueAt(r, name).toString());
    p.code.push_back(ds.ValueAt(r, code).toString());
    p.price.push_back(ds.ValueAt(r, price).toDouble());
  }
  return p;
}

int plainFilter(const PlainRows& p) {
  int hits = 0;
  for (size_t i = 0; i < p.name.size(); ++i)
    if (p.name[i].contains(QStringLiteral("钢"), Qt::CaseInsensitive) && p.price[i] > 10 &&
        p.code[i].startsWith(QStringLiteral("M0"), Qt::CaseInsensitive))
      ++hits;
  return hits;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    QTemporaryDir tmp;
    sqlite3* raw = OpenScaleDatabase(app, tmp);

    qint64 rawBytes = 0;
    const qint64 rows = rawReadLoop(raw, &rawBytes);  // also warms the page cache
    std::printf("%lld materials, %.1f bytes of raw data per row\n\n", rows, double(rawBytes) / rows);

    const double baseOpen = bestOf(5, [&] { rawReadLoop(raw, nullptr); });
    TQuerySet set;
    const double open = bestOf(5, [&] { set.Open(kMaterialsSql); });
    report("open materials into a working copy", open, baseOpen, 2);

    TDataSet& ds = *set.Query();
    const PlainRows plain = plainCopy(ds);
    int plainHits = 0, hits = 0;
    const double basePlain = bestOf(5, [&] { plainHits = plainFilter(plain); });
    const double filter = bestOf(5, [&] {
      ds.SetFiltered(false);
      ds.SetFilter(kFilter);
      ds.SetFiltered(true);
      hits = ds.RecordCount();
    });
    report("three-criterion filter", filter, basePlain, 3);
    if (hits != plainHits) std::printf("  filter found %d rows, the plain loop %d: MISMATCH\n", hits, plainHits);
    ds.SetFiltered(false);

    const double perRow = double(ds.MemoryUsage()) / ds.RecordCount();
    const double rawPerRow = double(rawBytes) / rows;
    std::printf("%-44s %10.1f B    raw      %10.1f B    ratio %5.2f   goal <  3x  %s\n", "working copy memory per row",
                perRow, rawPerRow, perRow / rawPerRow, perRow / rawPerRow < 3 ? "ok" : "MISSED");
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const EAbort&) {
    return 1;
  }
  return 0;
}
