// Start-up: the connect loop with the connection dialog, the splash window, and the sequence's
// two ends (given up, connected).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/splashfrm.h"
#include "app/startup.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/sql/forms/dbconfigfrm.h"
#include "data/programdir.h"
#include "support/productinfo.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testdb.h"
#include "ui/base/runmodal.h"
#include "testsupport/shots.h"

namespace {

// Every failed connection attempt is reported with a text starting with this, which
// failedAttempts() counts.
const QString kConnectFailed = QStringLiteral("连接时失败");

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // All config and database files of a test land in its own temporary directory, which is
    // removed with the fixture.
    SetProgramPathForTests(dir.filePath(QStringLiteral("mochuan")));
    InitDataLayer();
    Database->SetConnected(false);
  }
  void TearDown() override {
    // Runner, hook and program path are global, so each is reset to keep one test's script out of
    // the next.
    SetModalRunner({});
    MainLoopHook = nullptr;
    Database->SetConnected(false);
    SetProgramPathForTests(QString());
  }

  // The dialog as the user would fill it: the file provider with a file of our choosing.
  static void chooseFile(QDialog* dlg, const QString& file) {
    // Index 1 selects the file provider; the default-file box must be unchecked or the typed path
    // would not be used.
    dlg->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
    QCheckBox* useDefault = dlg->findChild<QCheckBox*>(QStringLiteral("jetDefaultCheckBox1"));
    if (useDefault->isChecked()) useDefault->click();
    dlg->findChild<QLineEdit*>(QStringLiteral("jetfileEdit1"))->setText(file);
  }
  static void press(QDialog* dlg, const char* name) {
    dlg->findChild<QPushButton*>(QLatin1String(name))->click();
  }
  int failedAttempts() const {
    int n = 0;
    // Each bool adds 0 or 1, so the result is the number of failure prompts.
    for (const QString& t : prompter.Texts()) n += t.startsWith(kConnectFailed);
    return n;
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
};

}  // namespace

TEST_F(StartupTest, ThreeWrongConfirmationsThenCancelGiveUp) {
  int runs = 0, accepted = 0;
  SetModalRunner([&](QDialog* dlg) {
    ++runs;
    // Runs 1 to 3 confirm with paths in folders that do not exist, so each attempt fails; run 4
    // cancels.
    if (runs <= 3) {
      chooseFile(dlg, dir.filePath(QStringLiteral("no/such/folder/%1.db").arg(runs)));
      press(dlg, "Button1");
    } else {
      press(dlg, "Button2");
    }
    accepted += dlg->result() == QDialog::Accepted;
    return dlg->result();
  });
  bool connected = true;
  {
    TDBConfigFrm dialog;
    connected = RunConnectLoop(dialog);
  }
  EXPECT_FALSE(connected);
  EXPECT_FALSE(Database->Connected());
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(accepted, 3);
  // Example: one failure before the first dialog plus one after each of the three confirmations
  // gives 4.
  EXPECT_EQ(failedAttempts(), 4);  // the first attempt and one after each confirmation
  EXPECT_EQ(prompter.shown.size(), 4);
  // Each confirmation was saved before the next attempt.
  EXPECT_TRUE(Database->DataSource().endsWith(QStringLiteral("/3.db"))) << Database->DataSource().toStdString();
}

TEST_F(StartupTest, CorrectedSettingsConnect) {
  const QString file = dir.filePath(QStringLiteral("works.db"));
  CreateSqliteDatabase(file);
  int runs = 0;
  SetModalRunner([&](QDialog* dlg) {
    ++runs;
    chooseFile(dlg, file);
    press(dlg, "Button1");
    return dlg->result();
  });
  TDBConfigFrm dialog;
  EXPECT_TRUE(RunConnectLoop(dialog));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(failedAttempts(), 1);
  EXPECT_EQ(Database->DataSource(), file);
}

// A file left with no bytes (or none of our tables) is not a connection: the dialog comes back
// with the reason, and nothing is reported as connected.
TEST_F(StartupTest, AnEmptyDatabaseFileIsNotAConnection) {
  // Opening for writing creates a zero-byte file at the default location, which the config below
  // points at.
  QFile(DefaultDatabaseFile()).open(QIODevice::WriteOnly);
  QFile cfg(ConfigFile());
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write("[db]\nproviderIdx=1\ndefaultCon=1\n");
  cfg.close();
  int runs = 0;
  // The comma expression counts the run, rejects the dialog, and returns its result, which is
  // Rejected.
  SetModalRunner([&](QDialog* dlg) { return ++runs, dlg->reject(), dlg->result(); });
  TDBConfigFrm dialog;
  EXPECT_FALSE(RunConnectLoop(dialog));
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(failedAttempts(), 1);
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("是空的"))) << prompter.LastText().toStdString();
}

TEST_F(StartupTest, WorkingSettingsNeverShowTheDialog) {
  CreateSqliteDatabase(DefaultDatabaseFile());
  QFile cfg(ConfigFile());
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  cfg.write("[db]\nproviderIdx=1\ndefaultCon=1\n");
  cfg.close();
  int runs = 0;
  // With working settings the dialog must not open, so any call here would show up in runs.
  SetModalRunner([&](QDialog*) { return ++runs, int(QDialog::Rejected); });
  TDBConfigFrm dialog;
  EXPECT_TRUE(RunConnectLoop(dialog));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(StartupTest, GivingUpEndsQuietlyWithoutTheMainLoop) {
  bool mainLoopRan = false;
  // The hook records whether start-up went on to the main loop; giving up must return 0 without
  // calling it.
  MainLoopHook = [&] { return mainLoopRan = true, 5; };
  SetModalRunner([](QDialog* dlg) { return dlg->reject(), dlg->result(); });
  EXPECT_EQ(RunStartup(), 0);
  EXPECT_FALSE(mainLoopRan);
  EXPECT_EQ(SplashFrm, nullptr);
  EXPECT_EQ(prompter.shown.size(), 1);  // only the failed attempt itself
  EXPECT_EQ(ProductInfo().Build, QStringLiteral("Build071113"));  // no cfg.ini
}

TEST_F(StartupTest, ConnectedRunHandsOverToTheMainLoop) {
  CreateSqliteDatabase(DefaultDatabaseFile());
  QFile cfg(ConfigFile());
  ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
  // The publish value b=-7 is expected to end up in the build string checked below.
  cfg.write("[db]\nproviderIdx=1\n[publish]\nb=-7\n");
  cfg.close();
  QString statusSeen;
  MainLoopHook = [&] {
    statusSeen = SplashFrm ? SplashFrm->Status() : QString();
    return 3;
  };
  EXPECT_EQ(RunStartup(), 3);
  // Read inside the hook, because the splash is freed once the main loop returns.
  EXPECT_EQ(statusSeen, QStringLiteral("数据库连接成功,请稍候..."));
  EXPECT_EQ(SplashFrm, nullptr);  // freed, since the main loop left it
  EXPECT_EQ(ProductInfo().Build, QStringLiteral("(Build071113-7)"));
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("墨川生产管理系统"));
}

TEST_F(StartupTest, SplashStatusReplacesOrAddsADot) {
  TSplashFrm splash;
  EXPECT_EQ(splash.Status(), QStringLiteral("正在创建数据连接..."));
  splash.ShowStatus(QStringLiteral("正在连接数据库,请稍候..."));
  EXPECT_EQ(splash.Status(), QStringLiteral("正在连接数据库,请稍候..."));
  // An empty status adds one dot each time, so two calls turn "..." into ".....".
  splash.ShowStatus(QString());
  splash.ShowStatus(QString());
  EXPECT_EQ(splash.Status(), QStringLiteral("正在连接数据库,请稍候....."));
}

TEST_F(StartupTest, SplashShowsTheCustomersPictureWhenThere) {
  {
    TSplashFrm builtIn;
    auto* image = builtIn.findChild<QLabel*>(QStringLiteral("Image1"));
    EXPECT_FALSE(image->pixmap().isNull());
    // The splash has no title bar.
    EXPECT_FALSE(builtIn.windowFlags() & Qt::WindowTitleHint);
    builtIn.show();
    builtIn.ShowStatus(QStringLiteral("正在连接数据库,请稍候..."));
    KeepShot(&builtIn, QStringLiteral("splash"));
    // The window fits the whole picture with the status line under it.
    auto* status = builtIn.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_TRUE(status->isVisible());
    EXPECT_GE(image->width(), image->pixmap().width());
    EXPECT_GE(image->height(), image->pixmap().height());
    // The status label must lie wholly below the picture and be wide enough for its own text.
    EXPECT_GE(status->y(), image->y() + image->height());
    EXPECT_GE(status->width(), status->sizeHint().width());
  }
  // A 123×45 JPEG named splash.jpg in the temporary directory must replace the built-in picture at
  // its own size.
  QImage custom(123, 45, QImage::Format_RGB32);
  custom.fill(Qt::darkCyan);
  ASSERT_TRUE(custom.save(dir.filePath(QStringLiteral("splash.jpg")), "JPG"));
  TSplashFrm splash;
  EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().size(), QSize(123, 45));
}
