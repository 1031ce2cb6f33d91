#pragma once
// The application-wide error handler: every error that no command handles itself ends here. It
// shows the error and offers to send an error report (TBuggerFrm). Installed once the connection
// stands, together with the windows' shared resources; before that the plain message box shows
// errors.
#include <QString>

// Installs ApplicationEvents1Exception as the handler of the command wrapper (SetErrorHandler).
void InstallErrorHandler();

// Shows the error with "是"/"否"; on "是" runs the report dialog. An error raised while a report
// is already under way is shown with the plain information box instead of offering another one.
void ApplicationEvents1Exception(const QString& className, const QString& message);
