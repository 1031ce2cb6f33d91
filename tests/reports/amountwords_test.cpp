// Amounts in words as receipts print them.
#include <gtest/gtest.h>

#include "reports/amountwords.h"
#include "testsupport/qtprint.h"

namespace {

TEST(UpperAmountTest, WritesAmountsAsReceiptsDo) {
  const struct {
    double amount;
    const char* words;
  } cases[] = {
      {0, "零元整"},
      {0.05, "伍分"},
      {0.5, "伍角"},
      {10, "壹拾元整"},
      {10.5, "壹拾元伍角"},
      {10.05, "壹拾元零伍分"},
      {100.07, "壹佰元零柒分"},
      {1001.5, "壹仟零壹元伍角"},
      {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
      {100010, "壹拾万零壹拾元整"},
      {1000000, "壹佰万元整"},
      {10203000, "壹仟零贰拾万叁仟元整"},
      {100000000.07, "壹亿元零柒分"},
      {1000010000, "壹拾亿零壹万元整"},
      {-20.3, "负贰拾元叁角"},
      {0.004, "零元整"},      // below half a fen: nothing to write
      {2.675, "贰元陆角柒分"},  // 2.675 is 2.67499... in binary: as the figures show it
  };
  for (const auto& c : cases) EXPECT_EQ(UpperAmount(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

}  // namespace
