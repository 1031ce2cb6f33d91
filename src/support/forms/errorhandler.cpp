/*
 * Routes command errors to ApplicationEvents1Exception, which asks whether to report and then runs
 * TBuggerFrm. A file-level flag, set and cleared by ReportingGuard, keeps an error raised during
 * reporting from opening a second report.
 */
#include "support/forms/errorhandler.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "data/prompter.h"
#include "support/errorreport.h"
#include "support/forms/buggerfrm.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"

namespace {

// True from the guard's creation until the report path returns.
bool reporting = false;

struct ReportingGuard {
  ReportingGuard() { reporting = true; }
  // The destructor clears the flag on every way out, exceptions included.
  ~ReportingGuard() { reporting = false; }
  ReportingGuard(const ReportingGuard&) = delete;
  ReportingGuard& operator=(const ReportingGuard&) = delete;
};

QString nameOf(const QWidget* widget) { return widget ? widget->objectName() : QString(); }

}  // namespace

void InstallErrorHandler() { SetErrorHandler(&ApplicationEvents1Exception); }

void ApplicationEvents1Exception(const QString& className, const QString& message) {
  if (reporting) {
    ShowInfo(message);
    return;
  }
  ReportingGuard guard;
  // Which window and control were in use is read before our own message box takes the focus.
  QPointer<QWidget> activeWindow = QApplication::activeWindow();
  const TErrorReportFacts facts =
      CollectReportFacts(className, message, nameOf(activeWindow), nameOf(QApplication::focusWidget()));
  const int answer = CurrentPrompter().Message(Prompter::Icon::Critical, QString(), ErrorMessageText(message),
                                               Prompter::Yes | Prompter::No);
  // Any answer other than Yes ends here without a report.
  if (answer != Prompter::Yes) return;
  TBuggerFrm bugger(facts, activeWindow ? activeWindow.data() : MainWindow());
  RunModal(&bugger);
}
