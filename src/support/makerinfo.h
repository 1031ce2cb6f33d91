#pragma once
// How users reach the maker of the program: shown by the error messages, the about window and
// the help menu. These are the delivering company's addresses; change them here when the program
// is delivered under another name. The error-report page is not among them: it is set per
// installation in cfg.ini ([publish] bugUrl), see errorreport.h.
#include <QString>

inline QString MakerWebSite() { return QStringLiteral("http://www.mochuan.example/"); }
inline QString MakerSupportEmail() { return QStringLiteral("support@mochuan.example"); }
inline QString MakerSupportQQ() { return QStringLiteral("800012345"); }

// The contacts closing the error messages: "技术支持QQ: …" and "电子邮件: …" on two lines.
inline QString MakerContactText() {
  return QStringLiteral("技术支持QQ: %1\r\n电子邮件: %2").arg(MakerSupportQQ(), MakerSupportEmail());
}
