// A material's stock against its lower (F3) and upper (F4) limits: a limit of 0 or none is not
// set, a stock on the limit is within it, an empty stock counts as none at all.
#include <gtest/gtest.h>

#include <QVariant>

#include "masterdata/materialset.h"

namespace {

TEST(StockWarningTest, StockAgainstTheLimitsThatAreSet) {
  const QVariant none;
  const struct {
    QVariant stock, lower, upper;
    TStockWarning expected;
  } cases[] = {
      {4.0, 5.0, 20.0, TStockWarning::BelowLower},
      {5.0, 5.0, 20.0, TStockWarning::None},
      {20.0, 5.0, 20.0, TStockWarning::None},
      {20.5, 5.0, 20.0, TStockWarning::AboveUpper},
      {-2.0, 0.0, 0.0, TStockWarning::None},     // no limits set
      {-2.0, none, none, TStockWarning::None},
      {none, 1.0, none, TStockWarning::BelowLower},  // nothing on hand yet
      {none, none, 0.0, TStockWarning::None},
      {100.0, 0.0, 50.0, TStockWarning::AboveUpper},  // the upper limit alone
      {1.0, 3.0, 0.0, TStockWarning::BelowLower},     // the lower limit alone
      {3.0, 5.0, 2.0, TStockWarning::BelowLower},     // crossed limits: the shortage is told first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stock.toString().toStdString() + " " + c.lower.toString().toStdString() + " " +
                 c.upper.toString().toStdString());
    EXPECT_EQ(StockWarning(c.stock, c.lower, c.upper), c.expected);
  }
}

}  // namespace
