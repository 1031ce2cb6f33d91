// mochuan-initdb: creates a new Mochuan database, an SQLite file or the schema in an existing
// PostgreSQL database, with the seed rows and optionally demonstration or synthetic data.
//
//   mochuan-initdb FILE.db [--demo | --scale N] [--force]
//   mochuan-initdb --pg "host=... port=... dbname=... user=... password=..." [--demo | --scale N] [--force]
//
// Exit codes: 0 done, 1 error (bad arguments, connection or database failure), 2 the target
// already holds a database and --force was not given.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

#include "data/database.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "schema/demodata.h"
#include "schema/scaledata.h"
#include "schema/schemainstaller.h"

namespace {

constexpr int kExitError = 1;
constexpr int kExitExists = 2;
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

// The keyword=value pairs of a libpq connection string; values may be single-quoted, with \'
// and \\ inside quotes.
QList<QPair<QString, QString>> parseConninfo(const QString& text) {
  QList<QPair<QString, QString>> pairs;
  int i = 0;
  const auto skipSpace = [&] {
    while (i < text.size() && text[i].isSpace()) ++i;
  };
  while (true) {
    skipSpace();
    if (i >= text.size()) break;
    const int eq = text.indexOf(QLatin1Char('='), i);
    if (eq < 0) throw Failure{kExitError, QStringLiteral("--pg: expected keyword=value at \"%1\"").arg(text.mid(i))};
    const QString key = text.mid(i, eq - i).trimmed();
    i = eq + 1;
    skipSpace();
    QString value;
    if (i < text.size() && text[i] == QLatin1Char('\'')) {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const QChar c = text[i++];
        if (c == QLatin1Char('\\') && i < text.size()) {
          value += text[i++];
        } else if (c == QLatin1Char('\'')) {
          closed = true;
          break;
        } else {
          value += c;
        }
      }
      if (!closed) throw Failure{kExitError, QStringLiteral("--pg: unterminated quote after %1=").arg(key)};
    } else {
      while (i < text.size() && !text[i].isSpace()) value += text[i++];
    }
    pairs.append({key, value});
  }
  return pairs;
}

// Our connection string for a libpq connection string.
QString postgresConnectionString(const QString& conninfo, QString* describe) {
  static const QList<QPair<QString, QString>> keys = {{QStringLiteral("host"), QStringLiteral("Data Source")},
                                                      {QStringLiteral("port"), QStringLiteral("Port")},
                                                      {QStringLiteral("dbname"), QStringLiteral("Initial Catalog")},
                                                      {QStringLiteral("user"), QStringLiteral("User ID")},
                                                      {QStringLiteral("password"), QStringLiteral("Password")}};
  QStringList parts{QStringLiteral("Provider=%1").arg(QLatin1String(kPostgresProvider))};
  QString host, port, dbname;
  for (const auto& [key, value] : parseConninfo(conninfo)) {
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    if (it == keys.end())
      throw Failure{kExitError, QStringLiteral("--pg: unsupported keyword \"%1\" (use host, port, dbname, user, password)").arg(key)};
    if (value.contains(QLatin1Char(';')) || value.trimmed() != value)
      throw Failure{kExitError, QStringLiteral("--pg: the value of %1 may not contain ';' or surrounding blanks").arg(key)};
    parts << it->second + QLatin1Char('=') + value;
    if (key == QLatin1String("host")) host = value;
    if (key == QLatin1String("port")) port = value;
    if (key == QLatin1String("dbname")) dbname = value;
  }
  if (dbname.isEmpty()) throw Failure{kExitError, QStringLiteral("--pg: dbname is required")};
  *describe = QStringLiteral("PostgreSQL database %1 on %2%3")
                  .arg(dbname, host.isEmpty() ? QStringLiteral("the local server") : host,
                       port.isEmpty() ? QString() : QLatin1Char(':') + port);
  return parts.join(QLatin1Char(';'));
}

// Makes room for a new SQLite file and creates it empty: the data layer opens existing files only.
QString prepareSqliteFile(const QString& path, bool force) {
  const QString file = QFileInfo(path).absoluteFilePath();
  if (file.contains(QLatin1Char(';')))
    throw Failure{kExitError, QStringLiteral("the file name may not contain ';': %1").arg(file)};
  if (QFileInfo::exists(file)) {
    if (!force) throw Failure{kExitExists, QStringLiteral("%1 already exists; use --force to replace it").arg(file)};
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
      QFile f(file + suffix);
      if (f.exists() && !f.remove())
        throw Failure{kExitError, QStringLiteral("cannot remove %1: %2").arg(f.fileName(), f.errorString())};
    }
  }
  if (!QFileInfo(file).absoluteDir().exists())
    throw Failure{kExitError, QStringLiteral("the folder of %1 does not exist").arg(file)};
  // A file of no bytes is an empty SQLite database.
  QFile created(file);
  if (!created.open(QIODevice::WriteOnly))
    throw Failure{kExitError, QStringLiteral("cannot create %1: %2").arg(file, created.errorString())};
  created.close();
  return file;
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
  parser.addOptions({pg, demo, scale, force});
  parser.process(arguments);

  const QStringList files = parser.positionalArguments();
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
  if (usePg) {
    connectionString = postgresConnectionString(parser.value(pg), &target);
  } else {
    const QString file = prepareSqliteFile(files.first(), parser.isSet(force));
    target = file + QStringLiteral(" (SQLite)");
    connectionString = QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), file);
  }

  InitDataLayer();
  if (!Database->Connect(connectionString)) throw Failure{kExitError, QStringLiteral("cannot connect to %1").arg(target)};
  if (usePg && SchemaInstalled(*Database)) {
    if (!parser.isSet(force))
      throw Failure{kExitExists, QStringLiteral("%1 already holds a Mochuan database (table operator); "
                                                "use --force to drop and rebuild it").arg(target)};
    DropSchema(*Database);
  }
  InstallSchema(*Database);
  QString content = QStringLiteral("schema and seed rows");
  if (parser.isSet(demo)) {
    InstallDemoData(*Database);
    content = QStringLiteral("demo data: ") + counts(*Database);
  } else if (scaleValue > 0) {
    InstallScaleData(*Database, scaleValue);
    content = QStringLiteral("scale %1: ").arg(scaleValue) + counts(*Database);
  }
  QTextStream(stdout) << "mochuan-initdb: created " << target << " with " << content << " in "
                      << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
  return 0;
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
