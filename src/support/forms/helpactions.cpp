#include "support/forms/helpactions.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

#include "data/programdir.h"
#include "data/prompter.h"
#include "support/makerinfo.h"
#include "support/productinfo.h"
#include "ui/base/help.h"

void OpenWithDesktop(const QUrl& url) {
  if (OpenUrl(url)) return;
  const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
  ShowInfo(QStringLiteral("无法打开 %1").arg(shown));
}

void OpenProgramFile(const QString& fileName) {
  const QString path = QStringLiteral("%1/%2").arg(ProgramDir(), fileName);
  if (!QFileInfo(path).isFile()) {
    ShowInfo(QStringLiteral("找不到文件 %1").arg(QDir::toNativeSeparators(path)));
    return;
  }
  OpenWithDesktop(QUrl::fromLocalFile(path));
}

void OpenReadme() { OpenProgramFile(QStringLiteral("readme.txt")); }

void OpenWhatsNew() { OpenProgramFile(QStringLiteral("whatsnew.txt")); }

void BrowseMakerWebSite() { OpenWithDesktop(QUrl(MakerWebSite())); }

QUrl MakerMailUrl() {
  QUrl url(QStringLiteral("mailto:") + MakerSupportEmail());
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), ProductInfo().Name + QStringLiteral(" 技术支持"));
  url.setQuery(query);
  return url;
}

void MailToMaker() { OpenWithDesktop(MakerMailUrl()); }
