// What Connect accepts as a database of ours, and the command time-out, on SQLite and PostgreSQL.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"
#include "data/sql/queryset.h"
#include "data/sql/schemacheck.h"
#include "testsupport/testdb.h"

namespace {

// Builds an SQLite file through a connection of its own, outside the data layer.
void makeSqliteFile(const QString& file, const QStringList& statements) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check-make"));
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("check-make"));
}

QByteArray contentOf(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

// Files that are not (or no longer) a whole database of ours are refused at Connect with a reason
// the operator can act on, and are not written to.
TEST(ConnectCheckTest, RefusesSqliteFilesThatDoNotHoldOurSchema) {
  InitDataLayer();
  ScriptedPrompter prompter;
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.db"));
  QFile(empty).open(QIODevice::WriteOnly);
  const QString noTables = dir.filePath(QStringLiteral("notables.db"));
  makeSqliteFile(noTables, {QStringLiteral("PRAGMA user_version = 0"), QStringLiteral("create table x (a)"),
                            QStringLiteral("drop table x")});
  const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
  makeSqliteFile(foreign, {QStringLiteral("create table notes (x text)")});
  const QString otherApp = dir.filePath(QStringLiteral("otherapp.db"));
  QStringList ours;
  for (const QString& t : RequiredTables()) ours << QStringLiteral("create table %1 (Id integer)").arg(t);
  makeSqliteFile(otherApp, QStringList(ours) << QStringLiteral("PRAGMA application_id = 1234"));
  const QString newer = dir.filePath(QStringLiteral("newer.db"));
  makeSqliteFile(newer, QStringList(ours) << QStringLiteral("PRAGMA application_id = %1").arg(kSqliteApplicationId)
                                          << QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion + 1));
  const QString partial = dir.filePath(QStringLiteral("partial.db"));
  makeSqliteFile(partial, QStringList(ours.mid(0, 3)));

  const struct {
    QString file;
    const char* says;
  } cases[] = {
      {empty, "是空的"},
      {noTables, "没有任何数据表"},
      {foreign, "缺少数据表"},
      {partial, "缺少数据表: products"},
      {otherApp, "不是本系统的数据库"},
      {newer, "比本程序支持的版本"},
  };
  for (const auto& c : cases) {
    const QByteArray before = contentOf(c.file);
    prompter.shown.clear();
    EXPECT_FALSE(Database->Connect(SqliteConnectionString(c.file))) << c.file.toStdString();
    EXPECT_FALSE(Database->Connected());
    ASSERT_EQ(prompter.shown.size(), 1);
    const QString text = prompter.LastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("连接时失败,提示如下:\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("no such table"))) << text.toStdString();
    EXPECT_EQ(contentOf(c.file), before) << "refused, yet written to: " << c.file.toStdString();
    EXPECT_FALSE(QFile::exists(c.file + QStringLiteral("-wal"))) << c.file.toStdString();
  }
}

// Databases made before the header carried our stamp hold our tables and must still open.
TEST(ConnectCheckTest, AcceptsAnUnstampedFileWithOurTables) {
  InitDataLayer();
  ScriptedPrompter prompter;
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("old.db"));
  QStringList ours;
  for (const QString& t : RequiredTables()) ours << QStringLiteral("create table %1 (Id integer)").arg(t);
  makeSqliteFile(old, ours);
  EXPECT_TRUE(Database->Connect(SqliteConnectionString(old))) << prompter.LastText().toStdString();
  Database->SetConnected(false);
}

class ConnectCheckDbTest : public DbTest {};
INSTANTIATE_DB_TEST(ConnectCheckDbTest);

// The fixture's database is complete; the same connection string must then connect again, and a
// database of the server without our tables is refused.
TEST_P(ConnectCheckDbTest, AcceptsACompleteDatabaseAndRefusesAnEmptyOne) {
  const QString complete = Database->ConnectionString();
  EXPECT_TRUE(Database->Connect(complete)) << prompter.LastText().toStdString();
  if (!IsPostgres()) {
    QSqlQuery q(Database->Connection());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA application_id")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), kSqliteApplicationId);  // stamped by the installer
    return;
  }
  const QString name = QStringLiteral("mochuan_empty_%1").arg(QCoreApplication::applicationPid());
  PgRecreateDatabase(name);
  prompter.shown.clear();
  EXPECT_FALSE(Database->Connect(PgConnectionString(name)));
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("没有本系统的数据表"))) << prompter.LastText().toStdString();
  Database->SetConnected(false);
  PgDropDatabase(name);
}

// A command that runs past the time-out is stopped and reported in words, not left to hang.
TEST_P(ConnectCheckDbTest, ACommandPastTheTimeOutIsStoppedAndExplained) {
  EXPECT_EQ(Database->CommandTimeout(), TDatabase::kDefaultCommandTimeout);
  Database->SetCommandTimeout(1);
  const QString endless =
      IsPostgres() ? QStringLiteral("select pg_sleep(30)")
                   : QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                                    "select count(*) from c");
  QElapsedTimer timer;
  timer.start();
  try {
    Database->Execute(endless);
    ADD_FAILURE() << "the command was not stopped";
  } catch (const EError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("1 秒内没有完成"))) << e.Message().toStdString();
  }
  prompter.shown.clear();
  TQuerySet q;
  EXPECT_THROW(q.Open(endless), EAbort);  // a SELECT shows its error box, then aborts
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("1 秒内没有完成"))) << prompter.LastText().toStdString();
  EXPECT_LT(timer.elapsed(), 20000);

  // The connection is usable afterwards, and an ordinary command is not cut short.
  Database->SetCommandTimeout(TDatabase::kDefaultCommandTimeout);
  EXPECT_EQ(Database->ExecSQL(QStringLiteral("update keyvalue set Vint = Vint where KeyId < 0")), 0);
}

// The case the time-out is for: a row locked by another client. The update waits for the lock,
// then gives up with the explanation instead of freezing the program.
TEST_P(ConnectCheckDbTest, ARowLockedByAnotherClientEndsInTheTimeOut) {
  if (!IsPostgres()) GTEST_SKIP() << "SQLite waits on its busy time-out instead";
  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("other-client"));
  {
    const QSqlDatabase ours = Database->Connection();
    other.setHostName(ours.hostName());
    other.setPort(ours.port());
    other.setDatabaseName(ours.databaseName());
    other.setUserName(ours.userName());
    other.setPassword(ours.password());
  }
  ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
  Database->Execute(QStringLiteral("insert into keyvalue (KeyId, Vint) values (4711, 1)"));
  ASSERT_TRUE(other.transaction());
  ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("update keyvalue set Vint = 2 where KeyId = 4711")));

  Database->SetCommandTimeout(1);
  try {
    Database->Execute(QStringLiteral("update keyvalue set Vint = 3 where KeyId = 4711"));
    ADD_FAILURE() << "the update did not wait for the lock";
  } catch (const EError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("锁定"))) << e.Message().toStdString();
  }
  other.rollback();
  other.close();
  QSqlDatabase::removeDatabase(QStringLiteral("other-client"));
  Database->SetCommandTimeout(TDatabase::kDefaultCommandTimeout);
}
