/*
 * Holds the product strings in one function-local instance created on first use. SetProductStrings
 * fills it at start-up, and ApplyPublishedBuild, called after it, wraps the build.
 */
#include "support/productinfo.h"

#include "data/inifile.h"

TProductInfo& ProductInfo() {
  static TProductInfo info;
  return info;
}

void SetProductStrings() {
  TProductInfo& info = ProductInfo();
  info.Name = QStringLiteral("墨川生产管理系统");
  info.Edition = QStringLiteral("单机版 1.2.71113");
  info.Code = QStringLiteral("MCPM");
  info.Build = QStringLiteral("Build071113");
}

void ApplyPublishedBuild(const QString& configFile) {
  const TIniFile ini(configFile);
  if (!ini.Exists()) return;
  TProductInfo& info = ProductInfo();
  info.Build = QStringLiteral("(%1%2)").arg(info.Build, ini.ReadString(QStringLiteral("publish"), QStringLiteral("b")));
}
