// mochuan-admin: what an administrator scripts, on the database of cfg.ini beside the program or
// on one named on the command line.
//
//   mochuan-admin [--db FILE | --pg "host=... port=... dbname=... user=... password=..."] backup FILE
//   mochuan-admin [--db FILE | --pg "..."] restore FILE
//   mochuan-admin [--db FILE | --pg "..."] check [--fix]
//
// Exit codes (for cron jobs and scripts):
//   0  done; check: every stock and completed quantity agrees (with --fix: the differences listed
//      were written)
//   1  check without --fix: differences found (listed on standard output)
//   2  wrong arguments
//   3  the database cannot be opened
//   4  the backup, the restore or the fix failed (a failed restore puts the old database back;
//      a failed fix writes nothing)
//   5  restore refused: the file is not a backup of our database (nothing changed)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/conninfo.h"
#include "data/sql/datalayer.h"
#include "data/sql/dbconfiger.h"
#include "data/programdir.h"
#include "maintenance/dbbackup.h"
#include "maintenance/stockcheck.h"

namespace {

enum ExitCode { kOk = 0, kDifferences = 1, kUsage = 2, kNoDatabase = 3, kFailed = 4, kNotABackup = 5 };

struct Failure {
  int code;
  QString message;
};

void printErr(const QString& text) {
  QTextStream(stderr) << "mochuan-admin: " << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
                      << Qt::endl;
}

// What the data layer would show in a box goes to standard error; questions are answered "no".
class ConsolePrompter : public Prompter {
public:
  int Message(Icon, const QString&, const QString& text, int) override {
    printErr(text.trimmed());
    return Cancel;
  }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

QString connectionString(const QCommandLineParser& parser, const QCommandLineOption& db, const QCommandLineOption& pg) {
  if (parser.isSet(db) && parser.isSet(pg)) throw Failure{kUsage, QStringLiteral("give --db or --pg, not both")};
  if (parser.isSet(pg)) {
    try {
      return PostgresConnectionString(parser.value(pg), nullptr);
    } catch (const EError& e) {
      throw Failure{kUsage, e.Message()};
    }
  }
  if (parser.isSet(db)) {
    const QString file = QFileInfo(parser.value(db)).absoluteFilePath();
    if (file.contains(QLatin1Char(';'))) throw Failure{kUsage, QStringLiteral("the file name may not contain ';'")};
    return QStringLiteral("Provider=%1;Data Source=%2").arg(QLatin1String(kSqliteProvider), file);
  }
  return TDBConfiger().ConnectionString();
}

int check(bool fix) {
  const TDerivedDifferences differences = FindDerivedDifferences();
  QTextStream out(stdout);
  for (const TDerivedDifference& d : differences) out << DifferenceLine(d) << Qt::endl;
  if (differences.isEmpty()) {
    out << "mochuan-admin: every stock and completed quantity agrees with the approved documents" << Qt::endl;
    return kOk;
  }
  if (!fix) {
    out << "mochuan-admin: " << differences.size() << " difference(s); run with --fix to write the computed figures"
        << Qt::endl;
    return kDifferences;
  }
  try {
    FixDerivedDifferences(differences);
  } catch (const EError& e) {
    throw Failure{kFailed, QStringLiteral("the fix failed, nothing was written: ") + e.Message()};
  }
  out << "mochuan-admin: " << differences.size() << " difference(s) fixed" << Qt::endl;
  return kOk;
}

int runOperation(const QString& command, const QStringList& args, bool fix) {
  if (command == QLatin1String("check")) return check(fix);
  const QString file = args.value(1);
  if (command == QLatin1String("backup")) {
    BackupTo(file);
    QTextStream(stdout) << "mochuan-admin: backup written to " << QFileInfo(file).absoluteFilePath() << Qt::endl;
    return kOk;
  }
  try {
    RestoreFrom(file);
  } catch (const ENotABackup& e) {
    throw Failure{kNotABackup, e.Message()};
  }
  QTextStream(stdout) << "mochuan-admin: restored from " << QFileInfo(file).absoluteFilePath() << Qt::endl;
  return kOk;
}

int run(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Backs up, restores and checks a Mochuan database.\n\n"
                     "Commands:\n  backup FILE    write a backup of the database to FILE\n"
                     "  restore FILE   replace the database with the backup in FILE\n"
                     "  check [--fix]  compare stocks and completed quantities with the approved documents\n\n"
                     "Exit codes: 0 done, 1 check found differences, 2 wrong arguments, 3 no database,\n"
                     "4 the operation failed, 5 restore refused (not a backup of ours)."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("backup, restore or check"));
  const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite database file."), QStringLiteral("FILE"));
  const QCommandLineOption pg(QStringLiteral("pg"), QStringLiteral("PostgreSQL database, \"host=... dbname=...\"."),
                              QStringLiteral("conninfo"));
  const QCommandLineOption fix(QStringLiteral("fix"), QStringLiteral("check: write the computed figures."));
  parser.addOptions({db, pg, fix});
  if (!parser.parse(arguments)) throw Failure{kUsage, parser.errorText()};
  if (parser.isSet(QStringLiteral("help"))) {
    QTextStream(stdout) << parser.helpText();
    return kOk;
  }
  const QStringList args = parser.positionalArguments();
  const QString command = args.value(0);
  const bool takesFile = command == QLatin1String("backup") || command == QLatin1String("restore");
  if (!(takesFile && args.size() == 2) && !(command == QLatin1String("check") && args.size() == 1))
    throw Failure{kUsage, QStringLiteral("usage: mochuan-admin [--db FILE | --pg CONNINFO] backup FILE | restore FILE | "
                                         "check [--fix]")};
  if (parser.isSet(fix) && command != QLatin1String("check"))
    throw Failure{kUsage, QStringLiteral("--fix belongs to check")};

  InitDataLayer();
  const QString connection = connectionString(parser, db, pg);
  if (connection.isEmpty() || !Database->Connect(connection)) throw Failure{kNoDatabase, QStringLiteral("no database")};
  try {
    return runOperation(command, args, parser.isSet(fix));
  } catch (const EAbort&) {
    throw Failure{kFailed, QStringLiteral("the operation failed")};
  } catch (const EError& e) {
    if (dynamic_cast<const ENotABackup*>(&e)) throw Failure{kNotABackup, e.Message()};
    throw Failure{kFailed, e.Message()};
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("mochuan-admin"));
  // cfg.ini's default database is the program's file (mochuan.db), not one named after this tool.
  ActForProgram(QStringLiteral("mochuan"));
  ConsolePrompter prompter;
  SetPrompter(&prompter);
  int code = kOk;
  try {
    code = run(QCoreApplication::arguments());
  } catch (const Failure& f) {
    printErr(f.message);
    code = f.code;
  } catch (const EError& e) {
    printErr(e.Message());
    code = kFailed;
  } catch (const EAbort&) {
    code = kFailed;
  }
  if (Database) Database->SetConnected(false);
  DoneDataLayer();
  SetPrompter(nullptr);
  return code;
}
