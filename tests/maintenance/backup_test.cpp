// Backup and restore on both engines: a restore gives back exactly what was backed up while the
// program stayed connected, refuses what is not a backup of ours without touching anything, and
// a failure in the middle leaves the old database in place and in use.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/errors.h"
#include "data/sql/datalayer.h"
#include "maintenance/dbbackup.h"
#include "maintenance/pgbackup.h"
#include "maintenance/sqlitebackup.h"
#include "maintenancefixture.h"

namespace {

class BackupTest : public MaintenanceDbTest {
protected:
  void SetUp() override {
    MaintenanceDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    insertBusinessData();
  }
  void TearDown() override {
    SqliteRestoreStepHook = nullptr;
    MaintenanceDbTest::TearDown();
  }
  // Whether the message of the failure of `work` starts with `lead`.
  template <typename E, typename F>
  static QString failureOf(F work) {
    try {
      work();
    } catch (const E& e) {
      return e.Message();
    }
    return QStringLiteral("(no failure)");
  }
};

TEST_P(BackupTest, RestoreGivesBackWhatWasBackedUpAndTheProgramWorksOn) {
  const QString file = path(QStringLiteral("one.bak"));
  QList<qint64> progress;
  BackupTo(file, [&](const QString&, qint64 done, qint64) { progress << done; });
  EXPECT_FALSE(progress.isEmpty());
  const QString backedUp = everything();
  addReceipt(1, 50);
  Database->Execute(QStringLiteral("update backup set TypeId=3"));
  ASSERT_DOUBLE_EQ(stock(1), 120);

  RestoreFrom(file);
  EXPECT_TRUE(Database->Connected());
  EXPECT_EQ(everything(), backedUp);
  EXPECT_DOUBLE_EQ(stock(1), 70);
  if (!IsPostgres()) EXPECT_TRUE(QFileInfo::exists(Database->DataSource() + QStringLiteral(".before-restore")));
  addReceipt(2, 3);  // numbering, approval and recomputation on the restored data
  EXPECT_DOUBLE_EQ(stock(2), 10);
}

TEST_P(BackupTest, ABackupReplacesAnOlderFileAndNeverWritesOverTheDatabase) {
  const QString file = path(QStringLiteral("same.bak"));
  BackupTo(file);
  addReceipt(1, 50);
  BackupTo(file);  // the second replaces the first without asking
  addReceipt(1, 1);
  RestoreFrom(file);
  EXPECT_DOUBLE_EQ(stock(1), 120);

  const QString missing = failureOf<EError>([&] { BackupTo(path(QStringLiteral("nowhere/x.bak"))); });
  EXPECT_TRUE(missing.startsWith(BackupFailedText())) << missing.toStdString();
  EXPECT_TRUE(missing.contains(QStringLiteral("备份目录不存在"))) << missing.toStdString();
  if (!IsPostgres()) {
    const QString itself = failureOf<EError>([&] { BackupTo(Database->DataSource()); });
    EXPECT_TRUE(itself.contains(QStringLiteral("不能是数据库文件本身"))) << itself.toStdString();
  }
  EXPECT_DOUBLE_EQ(stock(1), 120);
  EXPECT_EQ(QDir(dir->path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".backup-")), QStringList());
}

TEST_P(BackupTest, AFileThatIsNotOurBackupIsRefusedWithNothingChanged) {
  const QString good = path(QStringLiteral("good.bak"));
  BackupTo(good);
  QFile goodFile(good);
  ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = goodFile.readAll();
  goodFile.close();

  const QString text = path(QStringLiteral("notes.bak"));
  writeFile(text, "这不是数据库\n");
  const QString empty = path(QStringLiteral("empty.bak"));
  writeFile(empty, QByteArray());
  const QString damaged = path(QStringLiteral("damaged.bak"));
  writeFile(damaged, bytes.left(bytes.size() / 2));
  const QString foreign = path(QStringLiteral("foreign.bak"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
    db.setDatabaseName(foreign);
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("create table customers (id integer)"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

  addReceipt(1, 50);
  const QString before = everything();
  for (const QString& file : {text, empty, damaged, foreign, path(QStringLiteral("missing.bak"))}) {
    const QString why = failureOf<ENotABackup>([&] { RestoreFrom(file); });
    EXPECT_TRUE(why.startsWith(NotABackupText())) << file.toStdString() << ": " << why.toStdString();
    EXPECT_TRUE(Database->Connected()) << file.toStdString();
    EXPECT_EQ(everything(), before) << file.toStdString();
  }
  if (!IsPostgres()) {
    EXPECT_FALSE(QFileInfo::exists(Database->DataSource() + QStringLiteral(".before-restore")));
    const QString itself = failureOf<ENotABackup>([&] { RestoreFrom(Database->DataSource()); });
    EXPECT_TRUE(itself.contains(QStringLiteral("正在使用的数据库文件"))) << itself.toStdString();
  }
}

// SQLite: the restore fails after each of its steps in turn. PostgreSQL: an archive whose table
// of contents reads well but whose data breaks off, so pg_restore fails in the middle of its run.
TEST_P(BackupTest, AFailureInTheMiddleOfARestoreLeavesTheOldDatabaseInUse) {
  const QString file = path(QStringLiteral("mid.bak"));
  BackupTo(file);
  addReceipt(1, 50);
  const QString before = everything();
  if (IsPostgres()) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - 200));
    f.close();
    ASSERT_EQ(PgDumpFileProblem(file, {}), QString());
    const QString why = failureOf<EError>([&] { RestoreFrom(file); });
    EXPECT_TRUE(why.contains(QStringLiteral("pg_restore"))) << why.toStdString();
    EXPECT_TRUE(Database->Connected());
    EXPECT_EQ(everything(), before);
    return;
  }
  for (const char* at : {"copied", "kept", "placed", "reopened"}) {
    SqliteRestoreStepHook = [at](const QString& step) {
      if (step == QLatin1String(at)) throw EError(QStringLiteral("模拟故障"));
    };
    const QString why = failureOf<EError>([&] { RestoreFrom(file); });
    EXPECT_TRUE(why.startsWith(RestoreFailedText())) << at << ": " << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("模拟故障"))) << at;
    EXPECT_TRUE(Database->Connected()) << at;
    EXPECT_EQ(everything(), before) << at;
  }
  SqliteRestoreStepHook = nullptr;
  EXPECT_EQ(QDir(dir->path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".restore-")), QStringList());
  addReceipt(2, 1);
  EXPECT_DOUBLE_EQ(stock(2), 8);
}

// What only the server database needs: its client tools.
class PgToolsTest : public BackupTest {};

TEST_P(PgToolsTest, MissingToolsAreNamedWithThePackage) {
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir->path().toUtf8());
  const QString why = failureOf<EError>([&] { BackupTo(this->path(QStringLiteral("x.bak"))); });
  qputenv("PATH", path);
  EXPECT_TRUE(why.contains(QStringLiteral("pg_dump"))) << why.toStdString();
  EXPECT_TRUE(why.contains(QStringLiteral("postgresql-client"))) << why.toStdString();
}

// The password reaches pg_dump through the environment: a wrong one is refused by the server
// with its own words, shown to the operator.
TEST_P(PgToolsTest, AFailingPgDumpShowsItsOwnMessage) {
  TPgEndpoint at = PgEndpointOf(Database->Connection());
  at.DbName = QStringLiteral("no_such_database_%1").arg(QCoreApplication::applicationPid());
  const QString why = failureOf<EError>([&] { PgDumpTo(at, path(QStringLiteral("x.bak")), {}); });
  EXPECT_TRUE(why.contains(QStringLiteral("pg_dump"))) << why.toStdString();
  EXPECT_TRUE(why.contains(at.DbName)) << why.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.bak"))));
}

// What only the file database has: other programs on the same file.
class SqliteRestoreTest : public BackupTest {};

TEST_P(SqliteRestoreTest, ARestoreWhileAnotherProgramUsesTheFileIsRefused) {
  const QString file = path(QStringLiteral("shared.bak"));
  BackupTo(file);
  addReceipt(1, 50);
  const QString before = everything();
  {
    TDatabase other;  // a second copy of the program on the same file
    ASSERT_TRUE(other.Connect(SqliteConnectionString(Database->DataSource())));
    other.Execute(QStringLiteral("update keyvalue set Vint=Vint where KeyId=1001"));
    const QString why = failureOf<EError>([&] { RestoreFrom(file); });
    EXPECT_TRUE(why.contains(QStringLiteral("正被其他程序使用"))) << why.toStdString();
    EXPECT_TRUE(Database->Connected());
    EXPECT_EQ(everything(), before);
    other.SetConnected(false);
  }
  RestoreFrom(file);
  EXPECT_DOUBLE_EQ(stock(1), 70);
}

INSTANTIATE_DB_TEST(BackupTest);
INSTANTIATE_TEST_SUITE_P(Db, SqliteRestoreTest, ::testing::Values(Backend::Sqlite), BackendName);
INSTANTIATE_TEST_SUITE_P(Db, PgToolsTest, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
