// Times the import of a generated 20,000-row workbook into a fresh SQLite database: the import job
// as the wizard runs it (read the workbook, map by captions, preview, insert every record through
// the material set) against the least an importer can do (read the workbook, then one prepared
// insert stepped over the same rows in one transaction), run in the same process.
//
//   mochuan-import-bench [--rows N]     (default: 20,000)
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

#include "benchutil.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/sqlitevalue.h"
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
  if (!Database->Connect(QString("Provider=SQLite;Data Source=%1").arg(file))) throw EError("cannot open " + file);
  InstallSchema(*Database);
}

// The phases of the last run of the job, for finding where the time goes.
double phaseRead = 0, phasePreview = 0, phaseImport = 0;

void runJob(const QString& workbook) {
  QElapsedTimer t;
  t.start();
  auto job = NewMaterialImportJob();
  job->Connect(workbook);
  job->BuildMapping();
  phaseRead = t.nsecsElapsed() / 1e6;
  t.restart();
  job->LoadPreview();
  phasePreview = t.nsecsElapsed() / 1e6;
  t.restart();
  job->ImportRows();
  phaseImport = t.nsecsElapsed() / 1e6;
}

// The baseline: the same workbook read the same way, then one prepared statement bound and
// stepped per row, in one transaction.
void runRaw(const QString& workbook) {
  const QVector<TSheet> sheets = ReadWorkbook(workbook);
  const TSheet& sheet = sheets.first();
  sqlite3* db = SqliteHandle(Database->Connection());
  sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "insert into Materials (Id, LookId, Code, Name, S1, S2, S3, S4, S5, Price, F2, F3, F4, F5, "
                     "Notes, ClassId) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &stmt, nullptr);
  int id = 0;
  for (const QVariantList& row : sheet.Rows) {
    sqlite3_bind_int(stmt, 1, ++id);
    for (int c = 0; c < 15; ++c) {
      const QVariant& v = row[c];
      if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, c + 2);
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(stmt, c + 2, v.toDouble());
      } else {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(stmt, c + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) throw EError(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

int countRows() {
  sqlite3* db = SqliteHandle(Database->Connection());
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "select count(*) from Materials", -1, &stmt, nullptr);
  sqlite3_step(stmt);
  const int n = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"rows", "rows in the workbook", "N", "20000"});
  parser.process(app);
  const int rows = parser.value("rows").toInt();

  try {
    InitDataLayer();
    QTemporaryDir tmp(QDir::tempPath() + "/mochuan-import-bench-XXXXXX");
    const QString workbook = tmp.filePath("import.xlsx");
    const QString db = tmp.filePath("import.db");
    writeWorkbook(workbook, rows);
    std::printf("%d rows, workbook of %lld bytes\n\n", rows, QFile(workbook).size());

    QElapsedTimer t;
    t.start();
    ReadWorkbook(workbook);
    const double read = t.nsecsElapsed() / 1e6;
    std::printf("%-44s %9.1f ms\n", "reading the workbook alone", read);

    const auto fresh = [&] { freshDatabase(db); };
    const double raw = bestOf(3, fresh, [&] { runRaw(workbook); });
    const int rawRows = countRows();
    const double ours = bestOf(3, fresh, [&] { runJob(workbook); });
    const int ourRows = countRows();
    report("read + preview + import (import job)", ours, raw, 3);
    std::printf("  phases of the job: read %.1f ms, preview %.1f ms, import %.1f ms\n", phaseRead, phasePreview,
                phaseImport);
    if (rawRows != rows || ourRows != rows) std::printf("  rows stored: job %d, raw %d: MISMATCH\n", ourRows, rawRows);
    Database->SetConnected(false);
  } catch (const EError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const EAbort&) {
    return 1;
  }
  return 0;
}
