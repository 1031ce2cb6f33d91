/*
 * Runs the start-up in a fixed order: data layer, admin objects, application name and resources,
 * product strings and published build, the offer of a first database, then the splash and the
 * connection loop. Once a connection stands, the run goes to MainLoopHook, or, when it is unset,
 * keeps the success status up for a second and ends. SplashFrm is shared with the main loop, which
 * may free it earlier; SplashGuard frees whatever is left on the way out.
 */
#include "app/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QIcon>
#include <QThread>
#include <QWindow>

#include "admin/adminobjects.h"
#include "app/forms/newdatabasefrm.h"
#include "app/splashfrm.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/forms/dbconfigfrm.h"
#include "data/programdir.h"
#include "schema/firstdatabase.h"
#include "support/productinfo.h"
#include "ui/base/runmodal.h"
#include "ui/base/uiresources.h"

std::function<int()> MainLoopHook;
TSplashFrm* SplashFrm = nullptr;

namespace {

// Frees the splash window on every way out, unless the main loop already did.
struct SplashGuard {
  // Deleting a null pointer does nothing, so this is harmless when the main loop has already freed
  // the splash and reset SplashFrm.
  ~SplashGuard() {
    delete SplashFrm;
    SplashFrm = nullptr;
  }
};

// Without a main loop the success status would flash by unseen; keep it up for a moment.
void lingerOnSplash() {
  QElapsedTimer shown;
  shown.start();
  // Processes events for about 1000 ms, sleeping 20 ms between rounds, so the splash keeps
  // painting instead of freezing.
  while (shown.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
}

// The connection attempt blocks the event loop; let the window system show the splash first.
void waitUntilShown(QWidget* window) {
  QElapsedTimer waited;
  waited.start();
  // Processes events at least once, then stops when the window is exposed, when it has no native
  // window, or after 500 ms, whichever comes first.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  } while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500);
}

}  // namespace

void OfferFirstDatabase() {
  if (!FirstDatabaseNeeded()) return;
  TNewDatabaseFrm question;
  // Anything but acceptance leaves the start-up to go on to the connection dialog without a
  // database.
  if (RunModal(&question) != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    CreateFirstDatabase(question.Kind());
  } catch (const EError& e) {
    // The wait cursor is restored before the message box, so the box does not show it.
    QApplication::restoreOverrideCursor();
    ShowInfo(e.Message());
    return;
  }
  QApplication::restoreOverrideCursor();
}

bool RunConnectLoop(TDBConfigFrm& dialog) {
  for (;;) {
    // The stored connection string is tried before the dialog is ever shown, so a working
    // configuration connects without a prompt.
    if (Database->Connect(dialog.ConnectionString())) return true;
    if (RunModal(&dialog) != QDialog::Accepted) return false;
    // Lets the closed dialog vanish from the screen before the next blocking connection attempt.
    QCoreApplication::processEvents();
  }
}

int RunStartup() {
  InitDataLayer();
  InitAdminObjects();
  QCoreApplication::setApplicationName(QStringLiteral("墨川生产管理系统"));
  InitUiResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/mochuan.png")));
  QCoreApplication::processEvents();

  SetProductStrings();
  ApplyPublishedBuild(ConfigFile());
  OfferFirstDatabase();

  // Declared before the splash is created, so every return below frees it.
  SplashGuard splashGuard;
  SplashFrm = new TSplashFrm;
  SplashFrm->show();
  waitUntilShown(SplashFrm);
  SplashFrm->ShowStatus(QStringLiteral("正在连接数据库,请稍候..."));

  bool connected = false;
  {
    TDBConfigFrm dialog;
    connected = RunConnectLoop(dialog);
  }
  // Giving up in the dialog ends the program with exit code 0.
  if (!connected || !Database->Connected()) return 0;

  SplashFrm->ShowStatus(QStringLiteral("数据库连接成功,请稍候..."));
  if (MainLoopHook) return MainLoopHook();
  lingerOnSplash();
  return 0;
}

void SetApplicationFont(QApplication& app) {
  static const char* const preferred[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                                          "Droid Sans Fallback", "AR PL UMing CN"};
  const QStringList installed = QFontDatabase::families();
  // Takes the first family of the list that is installed; with none installed the application font
  // stays as it is.
  for (const char* family : preferred) {
    if (!installed.contains(QLatin1String(family))) continue;
    QFont font = app.font();
    font.setFamilies({QString::fromLatin1(family)});
    app.setFont(font);
    return;
  }
}
