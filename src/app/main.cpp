// The program's entry: the application object, the prompter, then the start-up sequence.
#include <QApplication>
#include "ui/base/application.h"
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "admin/adminobjects.h"
#include "app/gridrights.h"
#include "app/mainfrm.h"
#include "app/mainloop.h"
#include "app/startup.h"
#include "data/sql/database.h"
#include "data/sql/datalayer.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "maintenance/forms/frmbackup.h"
#include "ui/base/widgetprompter.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  // Qt's own dialogs in Chinese, when the translations are installed.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtTexts);
  WidgetPrompter prompter;
  SetPrompter(&prompter);
  InstallGridRights();
  AutoBackupHook = RunAutoBackup;
  SetApplicationFont(app);

  // No exception may leave through Qt's frames; whatever reaches here is shown, then we end.
  int exitCode = 0;
  MainLoopHook = [] { return RunMainLoop(); };
  try {
    exitCode = RunStartup();
  } catch (const EAbort&) {
  } catch (const EError& e) {
    ShowInfo(e.Message());
    exitCode = 1;
  } catch (const std::exception& e) {
    ShowInfo(QString::fromLocal8Bit(e.what()));
    exitCode = 1;
  }
  DoneAdminObjects();
  DoneDataLayer();
  SetPrompter(nullptr);
  return exitCode;
}
