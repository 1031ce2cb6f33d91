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

#include "data/errors.h"
#include "support/testdb.h"

namespace {

struct Result {
  int code;
  QString out, err;
};

QString tool() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mochuan-initdb")); }

Result runTool(const QStringList& args) {
  QProcess p;
  p.start(tool(), args);
  if (!p.waitForFinished(120000)) return {-1, {}, QStringLiteral("timed out")};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

int sqliteCount(const QString& file, const QString& sql) {
  int n = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("initdb-test"));
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(sql) && q.next()) n = q.value(0).toInt();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("initdb-test"));
  return n;
}

class InitDbTool : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFileInfo(tool()).isExecutable()) GTEST_SKIP() << "mochuan-initdb is not built";
  }
  QTemporaryDir dir;
};

TEST_F(InitDbTool, CreatesAnSqliteFileAndRefusesToOverwriteIt) {
  const QString file = dir.filePath(QStringLiteral("new.db"));
  Result r = runTool({file});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QLatin1String("created"))) << r.out.toStdString();
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from keyvalue")), 34);
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from materials")), 0);

  r = runTool({file, QStringLiteral("--demo")});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QLatin1String("--force"))) << r.err.toStdString();
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from materials")), 0);

  r = runTool({file, QStringLiteral("--demo"), QStringLiteral("--force")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_GT(sqliteCount(file, QStringLiteral("select count(*) from materials")), 300);
  EXPECT_EQ(sqliteCount(file, QStringLiteral("select count(*) from operator")), 3);
}

TEST_F(InitDbTool, RejectsBadArguments) {
  const QString file = dir.filePath(QStringLiteral("bad.db"));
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
    EXPECT_FALSE(r.err.contains(QLatin1String("a;b")));
  }
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(InitDbTool, InstallsIntoPostgresqlAndRebuildsOnlyWithForce) {
  if (!PgConfigured()) GTEST_SKIP() << "MOCHUAN_TEST_PG not set";
  const QString name = QStringLiteral("mochuan_initdb_%1").arg(QCoreApplication::applicationPid());
  PgRecreateDatabase(name);
  // The fixture's connection string holds the server settings; the tool takes libpq keywords.
  QStringList keywords;
  for (const QString& item : qEnvironmentVariable("MOCHUAN_TEST_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!item.startsWith(QLatin1String("dbname="))) keywords << item;
  keywords << QStringLiteral("dbname=") + name;
  const QString conninfo = keywords.join(QLatin1Char(' '));

  Result r = runTool({QStringLiteral("--pg"), conninfo});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  r = runTool({QStringLiteral("--pg"), conninfo, QStringLiteral("--demo")});
  EXPECT_EQ(r.code, 2) << r.err.toStdString();
  r = runTool({QStringLiteral("--pg"), conninfo, QStringLiteral("--demo"), QStringLiteral("--force")});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QLatin1String("materials"))) << r.out.toStdString();
  PgDropDatabase(name);
}

}  // namespace
