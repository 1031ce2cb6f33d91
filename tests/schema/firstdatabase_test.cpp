// The first start of an installed program: whether a database must be made in the user's data
// folder, and making it (demonstration or empty) the way the program does, in-process. SQLite
// only: the file in the data folder is what this is about.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/errors.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/dbconfiger.h"
#include "schema/firstdatabase.h"
#include "testsupport/installedprogram.h"
#include "testsupport/testdb.h"

namespace {

class FirstDatabaseTest : public InstalledProgramTest {
protected:
  void TearDown() override {
    Database->FailStatementAt(0);
    InstalledProgramTest::TearDown();
  }
  static void writeCfg(const QByteArray& text) {
    QFile f(ConfigFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static int count(const QString& table) {
    QSqlQuery q(Database->Connection());
    return q.exec(QStringLiteral("select count(*) from ") + table) && q.next() ? q.value(0).toInt() : -1;
  }
  QStringList filesInDataDir() const { return QDir(dataDir()).entryList(QDir::Files | QDir::Hidden); }

  ScriptedPrompter prompter;
};

TEST_F(FirstDatabaseTest, AskedOnlyWhenTheUsersDefaultFileIsMissingOrEmpty) {
  const struct {
    const char* what;
    QByteArray cfg;  // empty: no cfg.ini
    qint64 databaseBytes;  // -1: no file
    bool needed;
  } cases[] = {
      {"first start", {}, -1, true},
      {"left empty", {}, 0, true},
      {"already made", {}, 4096, false},
      {"settings for the default file, file gone", "[db]\r\nproviderIdx=1\r\ndefaultCon=1\r\n", -1, true},
      {"settings for a server", "[db]\r\nproviderIdx=0\r\nmssqlServer=db.example\r\n", -1, false},
      {"settings for another file", "[db]\r\nproviderIdx=1\r\ndefaultCon=0\r\n", -1, false},
  };
  for (const auto& c : cases) {
    QDir(dataDir()).removeRecursively();
    if (!c.cfg.isEmpty()) writeCfg(c.cfg);
    if (c.databaseBytes >= 0) {
      QFile db(DefaultDatabaseFile());
      ASSERT_TRUE(db.open(QIODevice::WriteOnly));
      db.write(QByteArray(c.databaseBytes, 'x'));
    }
    EXPECT_EQ(FirstDatabaseNeeded(), c.needed) << c.what;
  }
}

TEST_F(FirstDatabaseTest, NeverAskedBesideTheProgram) {
  SetProgramPathForTests(dir.filePath(QStringLiteral("build/bin/mochuan")));
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("build/bin"))));
  EXPECT_FALSE(FirstDatabaseNeeded());  // ./run and mochuan-initdb make that database
}

TEST_F(FirstDatabaseTest, MakesTheChosenDatabaseAndSettingsThatOpenIt) {
  const struct {
    TNewDatabaseKind kind;
    bool withMaterials;
  } cases[] = {{TNewDatabaseKind::Demo, true}, {TNewDatabaseKind::Empty, false}};
  for (const auto& c : cases) {
    QDir(dataDir()).removeRecursively();
    CreateFirstDatabase(c.kind);
    EXPECT_FALSE(FirstDatabaseNeeded());
    EXPECT_EQ(filesInDataDir(), (QStringList{QStringLiteral("cfg.ini"), QStringLiteral("mochuan.db")}));
    // The next start-up connects through the settings alone, to a complete database.
    ASSERT_TRUE(Database->Connect(TDBConfiger().ConnectionString()));
    EXPECT_EQ(Database->DataSource(), dataDir() + QStringLiteral("/mochuan.db"));
    EXPECT_EQ(count(QStringLiteral("operator where LoginId = 'sa'")), 1);
    EXPECT_EQ(count(QStringLiteral("materials")) > 0, c.withMaterials);
    EXPECT_EQ(count(QStringLiteral("materialsin")) > 0, c.withMaterials);
    Database->SetConnected(false);
  }
}

TEST_F(FirstDatabaseTest, ExistingSettingsAreKept) {
  const QByteArray cfg = "[db]\r\nproviderIdx=1\r\ndefaultCon=1\r\n[Login]\r\nLastLoginId=sa\r\n";
  writeCfg(cfg);
  CreateFirstDatabase(TNewDatabaseKind::Empty);
  QFile f(ConfigFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), cfg);
}

// A failure while the database is filled, or at the rename, leaves neither a database, nor a
// half-built hidden file, nor settings pointing at nothing: the next start asks again.
TEST_F(FirstDatabaseTest, AFailureLeavesNothingBehind) {
  Database->FailStatementAt(1);  // the schema goes in through raw SQL: this hits the last statements
  EXPECT_THROW(CreateFirstDatabase(TNewDatabaseKind::Demo), EError);
  EXPECT_TRUE(filesInDataDir().isEmpty()) << filesInDataDir().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(FirstDatabaseNeeded());

  Database->FailStatementAt(0);
  ASSERT_TRUE(QDir().mkpath(DefaultDatabaseFile()));  // the name is taken by a folder: the rename fails
  EXPECT_THROW(CreateFirstDatabase(TNewDatabaseKind::Empty), EError);
  EXPECT_TRUE(filesInDataDir().isEmpty()) << filesInDataDir().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
