/*
 * Opens addresses and bundled files through OpenUrl, telling the user with the information box
 * when that fails or the file is absent.
 */
#include "ui/base/desktopopen.h"

#include <QDir>
#include <QFileInfo>

#include "data/programdir.h"
#include "data/prompter.h"
#include "ui/base/help.h"

void OpenWithDesktop(const QUrl& url) {
  if (OpenUrl(url)) return;
  // Local files are shown as native paths, so a Windows user sees backslashes.
  const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
  ShowInfo(QStringLiteral("无法打开 %1").arg(shown));
}

void OpenProgramFile(const QString& fileName) {
  const QString path = QStringLiteral("%1/%2").arg(ResourceDir(), fileName);
  if (!QFileInfo(path).isFile()) {
    ShowInfo(QStringLiteral("找不到文件 %1").arg(QDir::toNativeSeparators(path)));
    return;
  }
  OpenWithDesktop(QUrl::fromLocalFile(path));
}
