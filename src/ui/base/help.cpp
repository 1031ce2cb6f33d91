/*
 * Maps window names to help pages under the resource folder and opens them through a replaceable
 * opener, which is the desktop's by default.
 */
#include "ui/base/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "data/programdir.h"
#include "data/prompter.h"

namespace {
UrlOpener installedOpener;
}

// Without qMax, a name shorter than three characters would be kept whole; with it, "ab" gives an
// empty topic, which ShowHelpFor reports as having no help.
QString HelpTopicOf(const QString& objectName) { return objectName.left(qMax(0, objectName.size() - 3)); }

QString HelpFileOf(const QString& topic) {
  return QDir(ResourceDir()).filePath(QStringLiteral("help/%1.html").arg(topic));
}

UrlOpener SetUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(installedOpener);
  installedOpener = std::move(opener);
  return previous;
}

bool OpenUrl(const QUrl& url) {
  if (installedOpener) return installedOpener(url);
  return QDesktopServices::openUrl(url);
}

void ShowHelpFor(QWidget* window, const QString& topic) {
  const QString name = topic.isEmpty() && window ? HelpTopicOf(window->objectName()) : topic;
  const QString file = HelpFileOf(name);
  if (name.isEmpty() || !QFileInfo(file).isFile()) {
    ShowInfo(QStringLiteral("暂无帮助文件"));
    return;
  }
  OpenUrl(QUrl::fromLocalFile(file));
}
