// The mochuan-initdb tool, run as a separate process the way the run script and admins use it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "data/errors.h"
#include "testsupport/testdb.h"

namespace {

// A code of -1 stands for a timeout or an abnormal exit, never a real exit code of the tool.
struct Result {
  int code;
  QString out, err;
};

// The tool is expected in the same directory as the test executable.
QString tool() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mochuan-initdb")); }

Result runTool(const QStringList& args) {
  QProcess p;
  p.start(tool(), args);
  // Waits up to two minutes. On timeout, the error text says so and the code is -1.
  if (!p.waitForFinished(120000)) return {-1, {}, QStringLiteral("timed out")};
  // A crash or kill gives -1 instead of whatever exitCode() holds, so it never looks like success
  // (0).
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

// Returns -1 when the file cannot be opened or the query fails, for instance when the table does
// not exist.
int sqliteCount(const QString& file, const QString& sql) {
  int n = -1;
  {
    // Uses a named connection of its own, so the default connection any other code uses is left
    // alone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("initdb-test"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(sql) && q.next()) n = q.value(0).toInt();
      db.close();
    }
  }
  // Called after the inner block has destroyed db and the query. Qt's connection is still in use
  // while such objects exist.
  QSqlDatabase::removeDatabase(QStringLiteral("initdb-test"));
  return n;
}

class InitDbTool : public ::testing::Test {
protected:
  void SetUp() override {
    // Without the built tool the whole fixture is skipped, or fails when running under CI.
    if (!QFileInfo(tool()).isExecutable()) SKIP_OR_FAIL_UNDER_CI("mochuan-initdb is not built beside the tests");
  }
  // Every file the tool writes lands here and is removed with the directory.
  QTemporaryDir dir;
};

TEST_F(InitDbTool, CreatesAnSqliteFileAndRefusesToOverwriteIt) {
  const QString file = dir.filePath(QStringLiteral("new.db"));
  // A bare path creates an empty schema.
  Result r = runTool({file});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QLatin1String("created"))) << r.out.toStdString();
  // keyvalue holds 34 seed rows, the same count the schema tests check after an install.
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from keyvalue")), 34);
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from materials")), 0);

  r = runTool({file, QStringLiteral("--demo")});
  // Exit code 2 means the tool refused because the file exists and --force was not given.
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QLatin1String("--force"))) << r.err.toStdString();
  // The refusal left the existing file untouched: it still has no materials.
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from materials")), 0);

  r = runTool({file, QStringLiteral("--demo"), QStringLiteral("--force")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_GT(sqliteCount(file, QStringLiteral("select count(*) from materials")), 300);
  // Three operators: the built-in sa plus the two the demo data adds.
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from operator")), 3);
}

// A run that is stopped half-way must leave nothing that looks like a database: the file is built
// under another name and appears only when complete.
TEST_F(InitDbTool, AKilledRunLeavesNoDatabaseBehind) {
  const QString file = dir.filePath(QStringLiteral("killed.db"));
  QProcess p;
  // A large scale keeps the tool busy long enough for the kill to land mid-build.
  p.start(tool(), {file, QStringLiteral("--scale"), QStringLiteral("20")});
  ASSERT_TRUE(p.waitForStarted());
  // Killed once the building file exists (the schema and data go in one transaction).
  bool building = false;
  // Polls every 5 ms, up to about 5 s, for the hidden temporary file the tool builds under before
  // giving it the final name.
  for (int i = 0; i < 1000 && !building; ++i) {
    building = !QDir(dir.path()).entryList({QStringLiteral(".killed.db.initdb-*")}, QDir::Files | QDir::Hidden).isEmpty();
    if (!building) QThread::msleep(5);
  }
  ASSERT_TRUE(building) << "the tool never started building";
  // Lets the tool get into writing the data before it is killed.
  QThread::msleep(100);
  p.kill();
  p.waitForFinished();
  // The final name never appeared, because the rename to it had not happened.
  EXPECT_FALSE(QFileInfo::exists(file));

  // --check tells the run script to create it anew, and a new run succeeds beside the leftovers.
  EXPECT_EQ(runTool({QStringLiteral("--check"), file}).code, 3);
  // A fresh run must succeed even if the killed run's hidden file is still in the directory.
  const Result r = runTool({file});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(runTool({QStringLiteral("--check"), file}).code, 0);
}

// --check: 0 for a complete database, 3 for what may be replaced (missing, no bytes, no tables),
// 1 for anything else, which must be left alone.
TEST_F(InitDbTool, CheckTellsWhatAFileHolds) {
  const QString complete = dir.filePath(QStringLiteral("complete.db"));
  // A file the tool itself made, so it is known complete.
  ASSERT_EQ(runTool({complete}).code, 0);
  const QString empty = dir.filePath(QStringLiteral("empty.db"));
  // Opening for writing creates a zero-byte file.
  QFile(empty).open(QIODevice::WriteOnly);
  const QString noTables = dir.filePath(QStringLiteral("notables.db"));
  const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
  const QString text = dir.filePath(QStringLiteral("text.db"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("initdb-make"));
    db.setDatabaseName(noTables);
    ASSERT_TRUE(db.open());
    // Setting user_version forces SQLite to write a database header, giving a valid file with no
    // tables.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 7"));  // a header, but no tables
    db.close();
    db.setDatabaseName(foreign);
    ASSERT_TRUE(db.open());
    // A valid SQLite file holding a table the tool did not make.
    QSqlQuery(db).exec(QStringLiteral("create table notes (x text)"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("initdb-make"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text is long enough to fill the space of a header, so the check must not decide from
    // file size alone.
    f.write("not a database at all, just some text of more than a hundred bytes to look like a header.......");
  }
  const struct {
    QString file;
    int code;
  } cases[] = {{complete, 0},
               {dir.filePath(QStringLiteral("missing.db")), 3},
               {empty, 3},
               {noTables, 3},
               {foreign, 1},
               {text, 1}};
  for (const auto& c : cases) {
    // Takes a snapshot of the bytes so the code-1 cases can be checked as unchanged. A missing
    // file gives an empty array.
    const QByteArray before = QFileInfo::exists(c.file) ? [&] {
      QFile f(c.file);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }() : QByteArray();
    const Result r = runTool({QStringLiteral("--check"), c.file});
    EXPECT_EQ(r.code, c.code) << c.file.toStdString() << " " << r.err.toStdString();
    // Only the code-1 cases are compared, since those files must be left exactly as found.
    if (c.code == 1) {  // looked at, never touched
      QFile f(c.file);
      f.open(QIODevice::ReadOnly);
      EXPECT_EQ(f.readAll(), before) << c.file.toStdString();
    }
  }
}

TEST_F(InitDbTool, RejectsBadArguments) {
  const QString file = dir.filePath(QStringLiteral("bad.db"));
  // Each argument list here must be refused with code 1. This covers no arguments, --demo combined
  // with --scale, a zero or non-numeric scale, a file path combined with --pg, and --pg connection
  // strings the tool does not accept.
  const QList<QStringList> cases = {
      {},
      {file, QStringLiteral("--demo"), QStringLiteral("--scale"), QStringLiteral("1")},
      {file, QStringLiteral("--scale"), QStringLiteral("0")},
      {file, QStringLiteral("--scale"), QStringLiteral("x")},
      {file, QStringLiteral("--pg"), QStringLiteral("dbname=x")},
      {QStringLiteral("--pg"), QStringLiteral("host=127.0.0.1 sslmode=require dbname=x")},
      {QStringLiteral("--pg"), QStringLiteral("host=127.0.0.1 password='a;b' dbname=x")},
      {QStringLiteral("--pg"), QStringLiteral("host=127.0.0.1 port=5432")},
  };
  for (const QStringList& args : cases) {
    const Result r = runTool(args);
    EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    // The password value from the connection string must not be echoed back in the error text.
    EXPECT_FALSE(r.err.contains(QLatin1String("a;b")));
  }
  // None of the refused runs may have created the file.
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(InitDbTool, InstallsIntoPostgresqlAndRebuildsOnlyWithForce) {
  // Without MOCHUAN_TEST_PG, the test is skipped locally and fails under CI.
  if (!PgConfigured()) SKIP_OR_FAIL_UNDER_CI("MOCHUAN_TEST_PG is not set: the PostgreSQL half must run under CI");
  // The process id goes into the name, so concurrent test runs use different databases.
  const QString name = QStringLiteral("mochuan_initdb_%1").arg(QCoreApplication::applicationPid());
  PgRecreateDatabase(name);
  // The fixture's connection string holds the server settings; the tool takes libpq keywords.
  QStringList keywords;
  // Keeps every keyword from the fixture's setting except dbname. Example: "host=h user=u
  // dbname=t" becomes "host=h user=u dbname=mochuan_initdb_4242".
  for (const QString& item : qEnvironmentVariable("MOCHUAN_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!item.startsWith(QLatin1String("dbname="))) keywords << item;
  keywords << QStringLiteral("dbname=") + name;
  const QString conninfo = keywords.join(QLatin1Char(' '));

  Result r = runTool({QStringLiteral("--pg"), conninfo});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  r = runTool({QStringLiteral("--pg"), conninfo, QStringLiteral("--demo")});
  // Code 2 again: the schema is present and --force was not given.
  EXPECT_EQ(r.code, 2) << r.err.toStdString();
  r = runTool({QStringLiteral("--pg"), conninfo, QStringLiteral("--demo"), QStringLiteral("--force")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // With --demo, the tool's output names the materials table.
  EXPECT_TRUE(r.out.contains(QLatin1String("materials"))) << r.out.toStdString();
  // The checks above are EXPECTs, so the database is dropped even when they fail.
  PgDropDatabase(name);
}

}  // namespace
