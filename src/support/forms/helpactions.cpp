/*
 * Help-menu commands that hand text files, the web site and a support mail link to the desktop.
 */
#include "support/forms/helpactions.h"

#include <QUrlQuery>

#include "support/makerinfo.h"
#include "support/productinfo.h"
#include "ui/base/desktopopen.h"

void OpenReadme() { OpenProgramFile(QStringLiteral("readme.txt")); }

void OpenWhatsNew() { OpenProgramFile(QStringLiteral("whatsnew.txt")); }

void BrowseMakerWebSite() { OpenWithDesktop(QUrl(MakerWebSite())); }

QUrl MakerMailUrl() {
  QUrl url(QStringLiteral("mailto:") + MakerSupportEmail());
  QUrlQuery query;
  // The subject is added through QUrlQuery as the mailto URL's query item.
  query.addQueryItem(QStringLiteral("subject"), ProductInfo().Name + QStringLiteral(" 技术支持"));
  url.setQuery(query);
  return url;
}

void MailToMaker() { OpenWithDesktop(MakerMailUrl()); }
