// Workbook export: sheet names Excel accepts.
#include <gtest/gtest.h>

#include "tabular/xlsxexport.h"

namespace {

TEST(XlsxSheetName, MadeAcceptable) {
  const QList<QPair<QString, QString>> cases = {
      {QStringLiteral("原材料列表"), QStringLiteral("原材料列表")},
      {QStringLiteral("a/b[c]:d*e?f\\g"), QStringLiteral("a_b_c__d_e_f_g")},
      {QString(40, QLatin1Char('n')), QString(31, QLatin1Char('n'))},
      {QStringLiteral("'quoted'"), QStringLiteral("quoted")},
      {QString(), QStringLiteral("Sheet1")},
      {QStringLiteral("   "), QStringLiteral("Sheet1")},
  };
  for (const auto& [wanted, expected] : cases) EXPECT_EQ(XlsxSheetName(wanted), expected) << wanted.toStdString();
}

}  // namespace
