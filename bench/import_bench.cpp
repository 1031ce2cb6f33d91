// Times the import of a generated 20,000-row workbook into a fresh SQLite database, in its two
// parts, each beside a hand-written baseline run in the same process:
//   - the parser (the worksheet read into rows of values) against one bare streaming pass over
//     the same XML parts of the package (unzipped the same way, every token read once with
//     QXmlStreamReader); both must find the same number of cells;
//   - the insert phase of the import job as the wizard runs it (every preview record written
//     through the material set in one transaction) against one prepared insert stepped over the
//     same rows in one transaction; the stored rows must be equal column by column.
// The job's other phases are printed for finding where the time goes.
//
//   mochuan-import-bench [--rows N]     (default: 20,000)
#include <minizip/unzip.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchutil.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/sql/sqlitevalue.h"
#include "masterdata/importer.h"
#include "masterdata/itemset.h"
#include "masterdata/sheetreader.h"
#include "schema/schemainstaller.h"

namespace {

const char* const kTitles[] = {"助查码", "货号",   "品名",     "规格",     "型号", "品牌", "包装",          "单位",
                               "价格",   "出库价", "库存下限", "库存上限", "其他", "备注", "分类编码(Id号)"};
constexpr int kTextColumns = 8;  // then five numbers, the remark and the (empty) class code

// Materials-like rows: codes, Chinese names and texts, prices with cents, whole limits.
void writeWorkbook(const QString& path, int rows) {
  lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "原料");
  for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), kTitles[c], nullptr);
  const char* names[] = {"不锈钢螺丝", "铜芯电线", "冷轧钢板", "接线端子", "交流接触器"};
  for (int i = 0; i < rows; ++i) {
    const lxw_row_t r = lxw_row_t(i + 1);
    const QByteArray texts[kTextColumns] = {
        QByteArray("zj") + QByteArray::number(i),  QByteArray("M") + QByteArray::number(100000 + i),
        QByteArray(names[i % 5]),                  QByteArray("M") + QByteArray::number(i % 40) + "×20",
        QByteArray("GB") + QByteArray::number(i % 90), QByteArray("墨川"),
        QByteArray("盒"),                          QByteArray("个")};
    for (int c = 0; c < kTextColumns; ++c) worksheet_write_string(ws, r, lxw_col_t(c), texts[c].constData(), nullptr);
    worksheet_write_number(ws, r, 8, (i % 1000) / 4.0, nullptr);
    worksheet_write_number(ws, r, 9, (i % 1000) / 3.0, nullptr);
    worksheet_write_number(ws, r, 10, i % 50, nullptr);
    worksheet_write_number(ws, r, 11, 1000 + i % 500, nullptr);
    worksheet_write_number(ws, r, 12, 0, nullptr);
    if (i % 3 == 0) worksheet_write_string(ws, r, 13, "备注", nullptr);
  }
  if (workbook_close(wb) != LXW_NO_ERROR) throw EError("cannot write " + path);
}

// A new database file with the schema, connected as the program's database.
void freshDatabase(const QString& file) {
  Database->SetConnected(false);
  QFile::remove(file);
  QFile::remove(file + "-wal");
  QFile::remove(file + "-shm");
  {
    QSqlDatabase create = QSqlDatabase::addDatabase("QSQLITE", "import-bench-create");
    create.setDatabaseName(file);
    create.open();
    create.close();
  }
  QSqlDatabase::removeDatabase("import-bench-create");
  // The file is empty until the schema is installed: the only connection allowed to find no tables.
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file), TSchemaCheck::None))
    throw EError("cannot open " + file);
  InstallSchema(*Database);
}

void useDatabase(const QString& file) {
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file))) throw EError("cannot open " + file);
}

// ---- the parser's baseline

// The parts the reader takes from the package, each read whole as the reader does.
const char* const kParts[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                              "xl/worksheets/sheet1.xml"};

// One pass over every token of the parts; returns the cells (<c> elements) met.
qint64 bareXmlPass(const QString& path) {
  qint64 cells = 0;
  unzFile zip = unzOpen64(QFile::encodeName(path).constData());
  if (!zip) return -1;
  for (const char* part : kParts) {
    if (unzLocateFile(zip, part, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return -1;
    QByteArray data;
    char buffer[65536];
    int got;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) data.append(buffer, got);
    unzCloseCurrentFile(zip);
    QXmlStreamReader xml(data);
    while (!xml.atEnd())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"c") ++cells;
  }
  unzClose(zip);
  return cells;
}

// The cells of a sheet that hold a value, titles included.
qint64 cellsOf(const TSheet& sheet) {
  qint64 cells = 0;
  for (const QString& title : sheet.Columns) cells += !title.isEmpty();
  for (const QVariantList& row : sheet.Rows)
    for (const QVariant& v : row) cells += v.isValid();
  return cells;
}

// ---- the insert phase

// The job's phases, last run.
double phaseRead = 0, phasePreview = 0;

std::unique_ptr<TImportJob> previewedJob(const QString& workbook) {
  auto job = NewMaterialImportJob();
  phaseRead = timeOnce([&] {
    job->Connect(workbook);
    job->BuildMapping();
  });
  phasePreview = timeOnce([&] { job->LoadPreview(); });
  return job;
}

// The baseline: the rows of the sheet bound straight to one prepared statement and stepped, in
// one transaction, stored as the material set stores them (texts never null, prices as
// numbers, the three limits as whole numbers, no class as null).
void rawInserts(const TSheet& sheet) {
  sqlite3* db = SqliteHandle(Database->Connection());
  sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "insert into Materials (Id, LookId, Code, Name, S1, S2, S3, S4, S5, Price, F2, F3, F4, F5, "
                     "Notes, ClassId, CostId) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,null)",
                     -1, &stmt, nullptr);
  int id = 0;
  for (const QVariantList& row : sheet.Rows) {
    sqlite3_bind_int(stmt, 1, ++id);
    for (int c = 0; c < 15; ++c) {
      const QVariant& v = row[c];
      const int slot = c + 2;
      if (c >= 8 && c <= 12) {  // numbers; the limits whole
        const double x = v.isValid() ? v.toDouble() : 0.0;
        if (c >= 10)
          sqlite3_bind_int64(stmt, slot, qint64(std::nearbyint(x)));
        else
          sqlite3_bind_double(stmt, slot, x);
      } else if (c == 14 && (!v.isValid() || v.toString().isEmpty())) {
        sqlite3_bind_null(stmt, slot);
      } else {
        const QByteArray utf8 = v.isValid() ? v.toString().toUtf8() : QByteArray("");
        sqlite3_bind_text(stmt, slot, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) throw EError(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

// Every stored material, every column with its storage class.
std::vector<std::vector<QVariant>> storedRows(const QString& file) {
  useDatabase(file);
  sqlite3* db = SqliteHandle(Database->Connection());
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "select * from Materials order by Id", -1, &stmt, nullptr);
  std::vector<std::vector<QVariant>> rows;
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<QVariant> row;
    for (int c = 0; c < columns; ++c) switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: row.emplace_back(qlonglong(sqlite3_column_int64(stmt, c))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
        case SQLITE_TEXT:
          row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                             sqlite3_column_bytes(stmt, c)));
          break;
        case SQLITE_NULL: row.emplace_back(); break;
        default: row.emplace_back(QByteArray("blob")); break;
      }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rows;
}

// The first difference between two stored tables, or an empty text.
QString firstDifference(const std::vector<std::vector<QVariant>>& a, const std::vector<std::vector<QVariant>>& b) {
  if (a.size() != b.size()) return QString("job %1 rows, baseline %2").arg(a.size()).arg(b.size());
  for (size_t r = 0; r < a.size(); ++r)
    for (size_t c = 0; c < a[r].size(); ++c)
      if (a[r][c].typeId() != b[r][c].typeId() || a[r][c] != b[r][c])
        return QString("row %1 column %2: job '%3' (%4), baseline '%5' (%6)")
            .arg(r + 1)
            .arg(c + 1)
            .arg(a[r][c].toString(), a[r][c].typeName() ? a[r][c].typeName() : "null", b[r][c].toString(),
                 b[r][c].typeName() ? b[r][c].typeName() : "null");
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"rows", "rows in the workbook", "N", "20000"});
  parser.process(app);
  const int rows = parser.value("rows").toInt();
  TBenchSummary summary("mochuan-import-bench");

  try {
    InitDataLayer();
    QTemporaryDir tmp(QDir::tempPath() + "/mochuan-import-bench-XXXXXX");
    const QString workbook = tmp.filePath("import.xlsx");
    const QString jobDb = tmp.filePath("job.db"), rawDb = tmp.filePath("raw.db");
    writeWorkbook(workbook, rows);
    std::printf("%d rows, workbook of %lld bytes\n\n", rows, QFile(workbook).size());

    // ---- the parser. Goal: the reader makes a value of every cell (looking up shared strings,
    // styles for dates, positions from the references), collects the cells sparsely and lays
    // them out in rows; three times one bare pass over the tokens.
    TSheet sheet;
    qint64 bareCells = 0;
    const TPairTiming parse = bestOfPair(
        5, [&] { sheet = ReadSheet(workbook, 0); }, [&] { bareCells = bareXmlPass(workbook); });
    summary.Time("parse", "read the worksheet (parser)", parse, 3,
                 TBenchSummary::Same(cellsOf(sheet) == bareCells && int(sheet.Rows.size()) == rows,
                                     QString("parser %1 cells in %2 rows, bare pass %3 cells")
                                         .arg(cellsOf(sheet))
                                         .arg(sheet.Rows.size())
                                         .arg(bareCells)));

    // ---- the insert phase. Goal: the job writes each record through the material set: the
    // preview record is edited, seventeen parameters are made as values and bound by name
    // through the statement cache, and the stored record is posted back into the working copy.
    // That may add up to three times SQLite's own work for the row: four times the bare
    // prepared statement.
    std::unique_ptr<TImportJob> job;
    const TPairTiming insert = bestOfPair(
        5,
        [&] {
          job.reset();
          freshDatabase(jobDb);
          job = previewedJob(workbook);
        },
        [&] { job->ImportRows(); },
        [&] { freshDatabase(rawDb); }, [&] { rawInserts(sheet); });
    job.reset();
    const QString difference = firstDifference(storedRows(jobDb), storedRows(rawDb));
    summary.Time("insert", "insert the rows (import job)", insert, 4,
                 TBenchSummary::Same(difference.isEmpty(), "stored rows differ: " + difference));
    TBenchSummary::Info("  the job's reading of the workbook", phaseRead);
    TBenchSummary::Info("  the job's preview", phasePreview);
    Database->SetConnected(false);
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const EAbort&) {
    return 2;
  }
  return summary.Finish();
}
