// The main run after the connection: the order of its steps, the login at start (cancelling
// ends the program through the main window's close handler), the company prompt and the tip of
// the day.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "admin/adminuifixture.h"
#include "admin/captions.h"
#include "admin/company.h"
#include "admin/keyvalue.h"
#include "admin/operator.h"
#include "admin/operatorset.h"
#include "admin/rights.h"
#include "app/mainfrm.h"
#include "app/mainloop.h"
#include "app/splashfrm.h"
#include "app/startup.h"
#include "support/productinfo.h"
#include "ui/base/command.h"
#include "ui/base/windowplacement.h"

namespace {

// Notes whether the main window was ever shown.
class ShowWatcher : public QObject {
public:
  // Installing the filter on the application rather than on one widget lets it see the main
  // window's Show event even though that window is only created later, inside the run; the
  // destructor removes it so that later tests are not watched.
  ShowWatcher() { qApp->installEventFilter(this); }
  ~ShowWatcher() override { qApp->removeEventFilter(this); }
  bool mainShown = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window is matched by object name, because no pointer to it exists when the watcher is
    // built; returning false lets every event carry on to its widget unchanged.
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("mainFrm")) mainShown = true;
    return false;
  }
};

class MainLoopTest : public AdminUiTest {
protected:
  void SetUp() override {
    AdminUiTest::SetUp();
    // A skipped or failed base setup leaves the hooks below uninstalled, and TearDown's resets of
    // them are then harmless.
    if (IsSkipped() || HasFatalFailure()) return;
    SetProductStrings();
    // SetErrorHandler returns the handler it replaces; it is kept so that TearDown can put it back
    // after the tests have cleared it.
    previousHandler = SetErrorHandler({});
    // Each automatic backup the run performs only increments this counter, so a test can check
    // that exactly one ran.
    AutoBackupHook = [this] { ++backups; };
  }
  void TearDown() override {
    AutoBackupHook = nullptr;
    SetErrorHandler(previousHandler);
    // A run normally frees the splash itself and sets the pointer to null; deleting null here does
    // nothing, and the reset keeps the next restart from seeing a stale pointer.
    delete SplashFrm;
    SplashFrm = nullptr;
    AdminUiTest::TearDown();
  }

  // A fresh start: the program-wide objects empty, the splash up.
  void restart() {
    DoneAdminObjects();
    InitAdminObjects();
    // Zeroing these means that finding 4 at the login proves the run loaded it from settings key
    // 101 rather than inheriting it.
    ProductSearchIndex = MaterialSearchIndex = 0;
    SplashFrm = new TSplashFrm;
    backups = 0;
  }
  // Saved to the database before restart(), so the run's own loading of the company is what the
  // tests observe.
  static void setCompanyName(const QString& name) {
    TCompany company;
    company.CompanyName = name;
    company.Save();
  }

  ErrorHandler previousHandler;
  int backups = 0;
};

TEST_P(MainLoopTest, CancelledLoginEndsTheRunThroughTheCloseHandler) {
  setCompanyName(QStringLiteral("墨川机械制造"));
  Settings->SetInt(101, 4);
  restart();
  ShowWatcher watcher;
  struct AtLogin {
    bool splashGone, captionsLoaded, companyLoaded, handlerInstalled, mainExists, mainVisible;
  } at{};
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    const ErrorHandler handler = SetErrorHandler({});
    at = {SplashFrm == nullptr,          ProductSearchIndex == 4, Company->CompanyName == QStringLiteral("墨川机械制造"),
          bool(handler),                 MainWindow() != nullptr, MainWindow() && MainWindow()->isVisible()};
    SetErrorHandler(handler);
    // Rejecting the login dialog is the cancel; the run must then end through the main window's
    // close handler with code 0, without ever calling the loop function.
    return reject(dlg);
  });
  bool loopRan = false;
  EXPECT_EQ(RunMainLoop([&] { return loopRan = true, 9; }), 0);
  EXPECT_EQ(script.Shown, QStringList{QStringLiteral("LoginFrm")});
  EXPECT_TRUE(at.splashGone);
  EXPECT_TRUE(at.captionsLoaded);
  EXPECT_TRUE(at.companyLoaded);
  EXPECT_TRUE(at.handlerInstalled);
  EXPECT_TRUE(at.mainExists);
  EXPECT_FALSE(at.mainVisible);
  EXPECT_FALSE(loopRan);
  EXPECT_FALSE(watcher.mainShown);
  EXPECT_EQ(backups, 1);  // the automatic backup still runs on the way out
  EXPECT_FALSE(Database->Connected());
  EXPECT_EQ(MainWindow(), nullptr);
}

TEST_P(MainLoopTest, AfterTheLoginTheCompanyPromptAndTheTipOfTheDayPrecedeTheMessageLoop) {
  TOperatorSet operators;
  operators.Insert(QStringLiteral("职员"), QStringLiteral("1234"), RightsText({1, 2, 15}), {}, {}, {});
  operators.Insert(QStringLiteral("主管"), QStringLiteral("1234"), RightsText({10000}), {}, {}, {});
  const struct {
    const char* loginId;
    const char* password;
    const char* company;
    bool tips;
    QStringList windows;
  } cases[] = {
      {"sa", "", "", false, {"LoginFrm", "CompanyInfoFrm"}},
      {"sa", "", "墨川机械", true, {"LoginFrm", "TipsFrm"}},   // four characters: set
      {"sa", "", "", true, {"LoginFrm", "CompanyInfoFrm", "TipsFrm"}},
      {"职员", "1234", "", true, {"LoginFrm", "TipsFrm"}},     // no right 10000: never asked
      {"主管", "1234", "墨川厂", false, {"LoginFrm", "CompanyInfoFrm"}},  // three characters: not set
      {"主管", "1234", "Mochuan1", false, {"LoginFrm"}},      // eight letters: set
  };
  for (const auto& c : cases) {
    // Label example: operator "主管" with company "墨川厂" and tips off gives "主管/墨川厂".
    const std::string label = std::string(c.loginId) + "/" + c.company + (c.tips ? "/tips" : "");
    setCompanyName(QString::fromUtf8(c.company));
    // Settings key 1 decides whether the tip of the day follows the login.
    Settings->SetBool(1, c.tips);
    restart();
    QStringList seenVisible;
    ModalScript script;
    script.Then(login(QString::fromUtf8(c.loginId), QString::fromUtf8(c.password)));
    // One rejecting step is added per expected window after the login, so script.Done() fails if
    // fewer appear.
    for (int i = 1; i < c.windows.size(); ++i)
      script.Then([&](QDialog* dlg) {
        QWidget* main = MainWindow();
        // A dialog counts only if it came up over a main window that was already shown and
        // maximised.
        if (main && main->isVisible() && (main->windowState() & Qt::WindowMaximized)) seenVisible << dlg->objectName();
        return reject(dlg);
      });
    // Staying at -1 would show that the loop function never ran.
    int windowsBeforeLoop = -1;
    const int code = RunMainLoop([&] {
      windowsBeforeLoop = script.Shown.size();
      EXPECT_EQ(CurrentOperator->LoginId(), QString::fromUtf8(c.loginId)) << label;
      // Closing the main window is what ends the run, after which the loop function's 7 comes back
      // as the run's result.
      MainWindow()->close();  // the user ends the program
      return 7;
    });
    EXPECT_EQ(code, 7) << label;
    EXPECT_EQ(script.Shown, c.windows) << label;
    EXPECT_EQ(windowsBeforeLoop, c.windows.size()) << label;
    EXPECT_EQ(seenVisible, c.windows.mid(1)) << label;  // over the shown, maximised main window
    EXPECT_EQ(backups, 1) << label;
    EXPECT_FALSE(Database->Connected()) << label;
    EXPECT_TRUE(script.Done()) << label;
  }
}

INSTANTIATE_DB_TEST(MainLoopTest);

}  // namespace
