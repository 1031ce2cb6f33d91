#include "app/mainloop.h"

#include <QApplication>

#include "admin/captions.h"
#include "admin/company.h"
#include "admin/keyvalue.h"
#include "admin/operator.h"
#include "app/mainfrm.h"
#include "app/splashfrm.h"
#include "app/startup.h"
#include "support/forms/errorhandler.h"
#include "ui/base/command.h"

namespace {

constexpr int kShowTipsAtStart = 1;

}  // namespace

int RunMainLoop() {
  return RunMainLoop([] { return QApplication::exec(); });
}

int RunMainLoop(const std::function<int()>& messageLoop) {
  // From here on every error no command handles reaches the application-wide handler.
  InstallErrorHandler();
  TmainFrm mainFrm;
  // The main window's close handler ends the run, whatever other windows are still about.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&mainFrm, &TmainFrm::Closed, qApp, &QCoreApplication::quit);
  try {
    Company->Load();
    LoadCaptions();
    delete SplashFrm;
    SplashFrm = nullptr;
    if (!mainFrm.Login()) {
      mainFrm.close();  // runs the close handler: the backup still runs on the way out
      return 0;
    }
    mainFrm.show();
  } catch (...) {
    HandleCurrentException();
    mainFrm.close();
    return 1;
  }
  RunCommand([&] {
    if (CurrentOperator->HasRight(Right::CompanyProfile) && !Company->IsSet())
      mainFrm.RunMenuCommand(QStringLiteral("公司信息"));
  });
  RunCommand([&] {
    if (Settings->GetBool(kShowTipsAtStart)) mainFrm.RunMenuCommand(QStringLiteral("每日一贴"));
  });
  return messageLoop();
}
