#pragma once
// Handing a file or an address to the desktop: the program the desktop associates with it opens
// it (a browser, a mail program, a spreadsheet, a text editor).
#include <QString>
#include <QUrl>

// Opens `url` with the desktop's handler. The desktop says nothing when it cannot (no handler,
// no browser), so then the user is told which address could not be opened.
void OpenWithDesktop(const QUrl& url);
// Opens a file that travels with the program (help, readme, templates: ResourceDir()); a missing file is reported by name, since the desktop
// handler would fail silently.
void OpenProgramFile(const QString& fileName);
