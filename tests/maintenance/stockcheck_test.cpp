// The check of stocks and completed quantities, in the core and through mochuan-admin with its
// exit codes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/errors.h"
#include "maintenance/dbbackup.h"
#include "maintenance/stockcheck.h"
#include "maintenancefixture.h"

namespace {

class StockCheckTest : public MaintenanceDbTest {
protected:
  void SetUp() override {
    MaintenanceDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    insertBusinessData();
  }
  // Changes made behind the program's back: a stock, an empty stock, a completed quantity.
  static void spoil() {
    // Material 2's stock goes from 7 to 999, material 3's stock becomes null, and order 1's
    // completed quantity goes from 5 to 1.
    Database->Execute(QStringLiteral("update materials set Stock=999 where Id=2"));
    Database->Execute(QStringLiteral("update materials set Stock=null where Id=3"));
    Database->Execute(QStringLiteral("update touchans set ComQty=1 where Id=1"));
  }
  // Turns each difference into its display line so that whole lists can be compared.
  static QStringList described(const TDerivedDifferences& differences) {
    QStringList out;
    for (const TDerivedDifference& d : differences) out << DifferenceLine(d);
    return out;
  }

  // mochuan-admin on the test database; its exit code, and its output in `output`.
  int admin(const QStringList& args, QString* output = nullptr) {
    QStringList all;
    if (IsPostgres()) {
      QString conninfo = qEnvironmentVariable("MOCHUAN_TEST_PG");
      // Removes the dbname token from the connection string and adds the test database's catalog:
      // "host=h dbname=x" becomes "host=h " followed by " dbname=" and that catalog.
      conninfo.replace(QRegularExpression(QStringLiteral("\\bdbname=\\S+")), QString());
      all << QStringLiteral("--pg") << conninfo + QStringLiteral(" dbname=") + Database->ConnectionValue(QStringLiteral("Initial Catalog"));
    } else {
      all << QStringLiteral("--db") << Database->DataSource();
    }
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mochuan-admin"), all + args);
    // Waits at most 120 seconds for the tool to finish.
    EXPECT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (output) *output = out;
    // A crash returns -1, which matches none of the tool's exit codes.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_P(StockCheckTest, DifferencesAreFoundAndTheFixWritesTheRecomputedFigures) {
  EXPECT_EQ(described(FindDerivedDifferences()), QStringList());
  spoil();
  // Each line gives the kind, id, code, name, recorded value and the value computed from approved
  // documents; a null stock is written as (空).
  EXPECT_EQ(described(FindDerivedDifferences()),
            (QStringList{QStringLiteral("物料库存 2 M2 料2: 记录 999, 按已审核单据计算 7"),
                         QStringLiteral("物料库存 3 M3 料3: 记录 (空), 按已审核单据计算 0"),
                         QStringLiteral("订单完工数量 1 P1 产品1: 记录 1, 按已审核单据计算 5")}));
  const TDerivedDifferences found = FindDerivedDifferences();

  // With the second statement failing, all three differences are still found afterwards, so the
  // fix writes everything or nothing.
  Database->FailStatementAt(2);  // the fix writes all or nothing
  EXPECT_THROW(FixDerivedDifferences(found), EError);
  EXPECT_EQ(FindDerivedDifferences().size(), 3);

  FixDerivedDifferences(found);
  EXPECT_EQ(described(FindDerivedDifferences()), QStringList());
  EXPECT_DOUBLE_EQ(stock(2), 7);
  // Material 1 was not spoiled and keeps its 70: 100 received less 30 issued.
  EXPECT_DOUBLE_EQ(stock(1), 70);
  EXPECT_DOUBLE_EQ(comQty(1), 5);
}

TEST_P(StockCheckTest, TheAdminToolsExitCodesTellACronJobWhatHappened) {
  QString out;
  // Exit codes as used here: 0 clean or done, 1 differences found, 2 wrong usage, 3 database not
  // opened, 4 backup failed, 5 file not a backup.
  EXPECT_EQ(admin({QStringLiteral("check")}, &out), 0) << out.toStdString();
  spoil();
  EXPECT_EQ(admin({QStringLiteral("check")}, &out), 1) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("物料库存 2 M2 料2: 记录 999"))) << out.toStdString();
  EXPECT_DOUBLE_EQ(stock(2), 999);  // a check alone writes nothing
  EXPECT_EQ(admin({QStringLiteral("check"), QStringLiteral("--fix")}, &out), 0) << out.toStdString();
  EXPECT_DOUBLE_EQ(stock(2), 7);
  EXPECT_EQ(admin({QStringLiteral("check")}, &out), 0) << out.toStdString();

  const QString file = path(QStringLiteral("nightly.bak"));
  EXPECT_EQ(admin({QStringLiteral("backup"), file}, &out), 0) << out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(admin({QStringLiteral("backup"), path(QStringLiteral("nowhere/x.bak"))}, &out), 4) << out.toStdString();
  const QString text = path(QStringLiteral("notes.bak"));
  writeFile(text, "hello");
  EXPECT_EQ(admin({QStringLiteral("restore"), text}, &out), 5) << out.toStdString();

  addReceipt(1, 50);
  Database->SetConnected(false);  // the file is replaced only when no program has it open
  // The restore brings material 1 back from 120 to the 70 held in the file.
  EXPECT_EQ(admin({QStringLiteral("restore"), file}, &out), 0) << out.toStdString();
  EXPECT_DOUBLE_EQ(stock(1), 70);

  // No command, a backup without a file, an extra argument to check, --fix on backup, and an
  // unknown command all exit with 2.
  for (const QStringList& wrong : {QStringList{}, QStringList{QStringLiteral("backup")},
                                   QStringList{QStringLiteral("check"), QStringLiteral("extra")},
                                   QStringList{QStringLiteral("backup"), file, QStringLiteral("--fix")},
                                   QStringList{QStringLiteral("vacuum")}})
    EXPECT_EQ(admin(wrong, &out), 2) << wrong.join(u' ').toStdString() << out.toStdString();
}

TEST(AdminTool, ADatabaseThatCannotBeOpenedExitsWithThree) {
  QProcess p;
  p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mochuan-admin"),
          {QStringLiteral("--db"), QStringLiteral("/nonexistent/x.db"), QStringLiteral("check")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
}

// Without --db or --pg the tool opens the database of cfg.ini beside it; the default file is the
// program's (mochuan.db), whatever the tool itself is called.
TEST(AdminTool, TheSettingsDefaultFileIsTheProgramsDatabase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/mochuan-admin"),
                          dir.filePath(QStringLiteral("mochuan-admin"))));
  // The copy is made readable and executable by its owner so that it can be started from the
  // temporary folder.
  QFile::setPermissions(dir.filePath(QStringLiteral("mochuan-admin")), QFile::ReadOwner | QFile::ExeOwner);
  InitDataLayer();
  CreateSqliteDatabase(dir.filePath(QStringLiteral("mochuan.db")));
  // The test's own connection to mochuan.db is closed before the tool opens that file.
  Database->SetConnected(false);
  QFile cfg(dir.filePath(QStringLiteral("cfg.ini")));
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write("[db]\r\nproviderIdx=1\r\ndefaultCon=1\r\n");
  cfg.close();
  QProcess p;
  p.start(dir.filePath(QStringLiteral("mochuan-admin")), {QStringLiteral("check")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // No mochuan-admin.db is created, so the tool did not take its database name from its own file
  // name.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("mochuan-admin.db"))));
}

INSTANTIATE_DB_TEST(StockCheckTest);

}  // namespace
