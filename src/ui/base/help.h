#pragma once
// Help pages: help/<Topic>.html beside the program, opened in the desktop's browser.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The topic of a window: its object name without the last three characters ("MaterialsInfoFrm"
// gives "MaterialsInfo", "mainFrm" gives "main").
QString HelpTopicOf(const QString& objectName);
// Opens the page of `topic` (empty: the window's own topic); a missing page says "暂无帮助文件".
void ShowHelpFor(QWidget* window, const QString& topic);
QString HelpFileOf(const QString& topic);

// Tests replace the opener so that nothing is started.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);
