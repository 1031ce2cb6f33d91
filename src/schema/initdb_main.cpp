// mochuan-initdb: creates a new Mochuan database, an SQLite file or the schema in an existing
// PostgreSQL database, with the seed rows and optionally demonstration or synthetic data.
//
//   mochuan-initdb FILE.db [--demo | --scale N] [--force]
//   mochuan-initdb --pg "host=... port=... dbname=... user=... password=..." [--demo | --scale N] [--force]
//
//   mochuan-initdb --check FILE.db
//
// Exit codes: 0 done, 1 error (bad arguments, connection or database failure), 2 the target
// already holds a database and --force was not given. --check: 0 complete, 3 missing or empty
// (safe to create anew), 1 anything else (not ours, damaged, newer: left alone).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

#include "data/durablefile.h"
#include "data/sql/conninfo.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "schema/demodata.h"
#include "schema/scaledata.h"
#include "schema/schemainstaller.h"

namespace {

constexpr int kExitError = 1;
constexpr int kExitExists = 2;
constexpr int kExitReplaceable = 3;
constexpr int kMaxScale = 1000;  // keeps every month below 10000 documents per table

struct Failure {
  int code;
  QString message;
};

void printErr(const QString& text) {
  QTextStream err(stderr);
  err << "mochuan-initdb: " << text << Qt::endl;
}

// Messages the data layer shows (a failed connection) go to standard error.
class ConsolePrompter : public Prompter {
public:
  int Message(Icon, const QString&, const QString& text, int) override {
    printErr(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    return Cancel;
  }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

void removeFile(const QString& name) {
  QFile f(name);
  if (f.exists() && !f.remove())
    throw Failure{kExitError, QStringLiteral("cannot remove %1: %2").arg(f.fileName(), f.errorString())};
}

// The database is built under a hidden name beside the target and renamed over it only when
// complete, so a run that is killed leaves nothing that looks like a database.
struct SqliteTarget {
  QString file;      // where the database ends up
  QString building;  // where it is built
};

SqliteTarget prepareSqliteFile(const QString& path, bool force) {
  const QFileInfo info(path);
  const QString file = info.absoluteFilePath();
  if (file.contains(QLatin1Char(';')))
    throw Failure{kExitError, QStringLiteral("the file name may not contain ';': %1").arg(file)};
  if (info.exists() && !force)
    throw Failure{kExitExists, QStringLiteral("%1 already exists; use --force to replace it").arg(file)};
  if (!info.absoluteDir().exists())
    throw Failure{kExitError, QStringLiteral("the folder of %1 does not exist").arg(file)};
  const QString building = HiddenBeside(file, QStringLiteral("initdb"));
  for (const QString& suffix : QStringList{QString()} + SqliteSideFiles()) removeFile(building + suffix);
  // A file of no bytes is an empty SQLite database.
  QFile created(building);
  if (!created.open(QIODevice::WriteOnly))
    throw Failure{kExitError, QStringLiteral("cannot create %1: %2").arg(building, created.errorString())};
  created.close();
  return {file, building};
}

void discardBuilding(const SqliteTarget& target) { RemoveWithSideFiles(target.building); }

// Puts the finished database in place: the old file's journal and WAL go first (SQLite would
// apply a stale WAL to the new file), then one rename replaces the file itself.
void moveIntoPlace(const SqliteTarget& target) {
  for (const QString& suffix : SqliteSideFiles())
    if (QFileInfo::exists(target.building + suffix))
      throw Failure{kExitError, QStringLiteral("%1 was not closed cleanly").arg(target.building)};
  for (const QString& suffix : SqliteSideFiles()) removeFile(target.file + suffix);
  // The rename itself reaches the disk before we report success.
  QString error;
  if (!RenameDurably(target.building, target.file, &error))
    throw Failure{kExitError, QStringLiteral("cannot rename %1 to %2: %3").arg(target.building, target.file, error)};
}

// --check: 0 when FILE holds a complete database of ours, kExitReplaceable when it is missing
// or holds nothing (no bytes, no tables: what an interrupted creation left), 1 otherwise.
int checkSqliteFile(const QString& path) {
  const QFileInfo info(path);
  const QString file = info.absoluteFilePath();
  if (!info.exists() || (info.isFile() && info.size() == 0)) {
    QTextStream(stdout) << "mochuan-initdb: " << file << (info.exists() ? " is empty" : " does not exist") << Qt::endl;
    return kExitReplaceable;
  }
  int tables = -1;
  {
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("initdb-check"));
    raw.setDatabaseName(file);
    raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (raw.open()) {
      QSqlQuery q(raw);
      if (q.exec(QStringLiteral("select count(*) from sqlite_master where type = 'table'")) && q.next())
        tables = q.value(0).toInt();
    }
    raw.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("initdb-check"));
  if (tables == 0) {
    QTextStream(stdout) << "mochuan-initdb: " << file << " holds no tables" << Qt::endl;
    return kExitReplaceable;
  }
  InitDataLayer();
  const bool complete =
      Database->Connect(QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), file));
  if (complete) QTextStream(stdout) << "mochuan-initdb: " << file << " is a complete database" << Qt::endl;
  return complete ? 0 : kExitError;
}

QString counts(TDatabase& db) {
  QSqlQuery q(db.Connection());
  q.exec(QStringLiteral("select (select count(*) from materials), (select count(*) from products), "
                        "(select count(*) from touchans), (select count(*) from materialsin) + "
                        "(select count(*) from materialsout) + (select count(*) from productsin)"));
  if (!q.next()) return {};
  return QStringLiteral("%1 materials, %2 products, %3 orders, %4 documents")
      .arg(q.value(0).toLongLong())
      .arg(q.value(1).toLongLong())
      .arg(q.value(2).toLongLong())
      .arg(q.value(3).toLongLong());
}

// Installs the schema and the data asked for; returns what was put in.
QString build(const QString& connectionString, const QString& target, bool usePg, bool force, bool demo,
              int scaleValue);

int run(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Creates a new Mochuan database."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("SQLite database file to create."),
                               QStringLiteral("[FILE.db]"));
  const QCommandLineOption pg(QStringLiteral("pg"),
                              QStringLiteral("Install into an existing PostgreSQL database instead, given as "
                                             "\"host=... port=... dbname=... user=... password=...\"."),
                              QStringLiteral("conninfo"));
  const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Add the demonstration data."));
  const QCommandLineOption scale(QStringLiteral("scale"),
                                 QStringLiteral("Add synthetic data: N x 1000 materials, N x 300 documents."),
                                 QStringLiteral("N"));
  const QCommandLineOption force(QStringLiteral("force"),
                                 QStringLiteral("Replace an existing file, or drop the tables of an existing schema."));
  const QCommandLineOption check(QStringLiteral("check"),
                                 QStringLiteral("Only tell whether FILE holds a complete database (exit 0), is "
                                                "missing or empty (exit 3), or anything else (exit 1)."));
  parser.addOptions({pg, demo, scale, force, check});
  parser.process(arguments);

  const QStringList files = parser.positionalArguments();
  if (parser.isSet(check)) {
    if (files.size() != 1 || parser.isSet(pg))
      throw Failure{kExitError, QStringLiteral("--check needs one database file")};
    return checkSqliteFile(files.first());
  }
  const bool usePg = parser.isSet(pg);
  if (usePg == !files.isEmpty() || files.size() > 1)
    throw Failure{kExitError, QStringLiteral("give either one database file or --pg (see --help)")};
  if (parser.isSet(demo) && parser.isSet(scale))
    throw Failure{kExitError, QStringLiteral("--demo and --scale cannot be combined")};
  int scaleValue = 0;
  if (parser.isSet(scale)) {
    bool ok = false;
    scaleValue = parser.value(scale).toInt(&ok);
    if (!ok || scaleValue < 1 || scaleValue > kMaxScale)
      throw Failure{kExitError, QStringLiteral("--scale needs a whole number from 1 to %1").arg(kMaxScale)};
  }

  QElapsedTimer timer;
  timer.start();
  QString target, connectionString;
  SqliteTarget sqlite;
  if (usePg) {
    connectionString = PostgresConnectionString(parser.value(pg), &target);
  } else {
    sqlite = prepareSqliteFile(files.first(), parser.isSet(force));
    target = sqlite.file + QStringLiteral(" (SQLite)");
    connectionString =
        QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), sqlite.building);
  }
  QString content;
  try {
    content = build(connectionString, target, usePg, parser.isSet(force), parser.isSet(demo), scaleValue);
  } catch (...) {
    if (!usePg) {
      if (Database) Database->SetConnected(false);
      discardBuilding(sqlite);
    }
    throw;
  }
  if (!usePg) moveIntoPlace(sqlite);
  QTextStream(stdout) << "mochuan-initdb: created " << target << " with " << content << " in "
                      << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
  return 0;
}

QString build(const QString& connectionString, const QString& target, bool usePg, bool force, bool demo,
              int scaleValue) {
  InitDataLayer();
  if (!Database->Connect(connectionString, TSchemaCheck::None))
    throw Failure{kExitError, QStringLiteral("cannot connect to %1").arg(target)};
  if (usePg && SchemaInstalled(*Database)) {
    if (!force)
      throw Failure{kExitExists, QStringLiteral("%1 already holds a Mochuan database (table operator); "
                                                "use --force to drop and rebuild it").arg(target)};
    DropSchema(*Database);
  }
  InstallSchema(*Database);
  QString content = QStringLiteral("schema and seed rows");
  if (demo) {
    InstallDemoData(*Database);
    content = QStringLiteral("demo data: ") + counts(*Database);
  } else if (scaleValue > 0) {
    InstallScaleData(*Database, scaleValue);
    content = QStringLiteral("scale %1: ").arg(scaleValue) + counts(*Database);
  }
  if (!usePg) Database->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  Database->SetConnected(false);
  return content;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("mochuan-initdb"));
  ConsolePrompter prompter;
  SetPrompter(&prompter);
  int code = 0;
  try {
    code = run(QCoreApplication::arguments());
  } catch (const Failure& f) {
    printErr(f.message);
    code = f.code;
  } catch (const EError& e) {
    printErr(QString(e.Message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")));
    code = kExitError;
  } catch (const EAbort&) {
    code = kExitError;
  }
  if (Database) Database->SetConnected(false);
  DoneDataLayer();
  SetPrompter(nullptr);
  return code;
}
