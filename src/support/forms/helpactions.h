#pragma once
// The help menu's own commands: the text files beside the program, the maker's web site and a
// support e-mail. ("每日一贴" is ShowTips in tipsfrm.h, "关于..." ShowAbout in aboutfrm.h.)
#include <QString>
#include <QUrl>

// "自述文件" and "最新功能": readme.txt / whatsnew.txt in the program's folder, opened with the
// desktop's program for text files.
void OpenReadme();
void OpenWhatsNew();
// "浏览官方网站": the maker's web site in the desktop's browser.
void BrowseMakerWebSite();
// "发送电子邮件给作者": a new mail to the support address, subject: product name + " 技术支持".
void MailToMaker();

// The mail link MailToMaker opens.
QUrl MakerMailUrl();