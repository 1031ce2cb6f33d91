#pragma once
// The product strings shown by the main window caption, the about window and the error report.
#include <QString>

struct TProductInfo {
  QString Name;     // "墨川生产管理系统"
  QString Edition;  // "单机版 1.2.71113"
  QString Build;    // "Build071113", or "(Build071113<b>)" when cfg.ini exists
  QString Code;     // short product code of the about window
};

// The program's product strings (empty until SetProductStrings runs at start-up).
TProductInfo& ProductInfo();

// Sets the fixed strings and the base build.
void SetProductStrings();
// When cfg.ini exists, the build becomes "(" + build + [publish] b + ")"; otherwise it stays.
void ApplyPublishedBuild(const QString& configFile);
