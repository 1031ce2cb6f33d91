// Production progress: every order with its receipts and returns counted on all documents,
// approved or not, beside the completed quantity that counts approved documents only.
#include <gtest/gtest.h>

#include "production/productionfixture.h"
#include "production/touchanprogressset.h"
#include "production/touchanstatus.h"

namespace {

class ProgressSetTest : public ProductionDbTest {
protected:
  // "TouchanId ProductCode QtyIn QtyOut Qty ComQty Progress" per row, empty values as "-".
  static QStringList rows(const TTouchanProgressSet& set) {
    return RowTexts(set.DataSet(), {set.TouchanIdFld, set.ProductCodeFld, set.QtyInFld, set.QtyOutFld, set.QtyFld,
                                    set.ComQtyFld, set.ProgressFld});
  }
};

TEST_P(ProgressSetTest, EveryOrderWithAllItsReceiptsAndReturns) {
  insertProduct(1);
  insertProduct(2);
  // ComQty as the approval of receipt 1 left it: approved receipts only.
  insertOrder(1, 1, 20, TouchanStatus::Running, 10);
  insertOrder(2, 2, 0, TouchanStatus::Completed, 3);
  insertOrder(3, 1, 8, TouchanStatus::Paused);
  insertOrder(4, 2, 5, TouchanStatus::NotStarted);
  insertProductsIn(1, 1, true, QDate(2024, 3, 3));
  insertProductsInLine(1, 1, 1, 10);
  insertProductsInLine(2, 1, 3, 1);  // one receipt, lines for two orders
  insertProductsIn(2, 1, false, QDate(2024, 3, 4));
  insertProductsInLine(3, 2, 1, 2);
  insertProductsInLine(4, 2, 1, 3);  // two lines of one receipt add up
  insertProductsIn(3, -1, false, QDate(2024, 3, 5));
  insertProductsInLine(5, 3, 1, 2);

  TTouchanProgressSet set;
  set.Recompute();
  EXPECT_EQ(rows(set), (QStringList{"1 P1 15 2 20 10 0.5", "2 P2 - - 0 3 -", "3 P1 1 - 8 0 0", "4 P2 - - 5 0 0"}));
  EXPECT_EQ(set.DataSet()->RecNo(), 1);
  EXPECT_EQ(set.ProductNameFld->AsString(), QStringLiteral("产品1"));
  EXPECT_EQ(set.QtyInFld->DisplayLabel(), QStringLiteral("成品|入库"));

  exec(QStringLiteral("delete from productsindl where dlId=5"), {});
  EXPECT_EQ(rows(set).first(), QStringLiteral("1 P1 15 2 20 10 0.5"));  // until computed again
  set.Recompute();
  EXPECT_EQ(rows(set).first(), QStringLiteral("1 P1 15 - 20 10 0.5"));
}

INSTANTIATE_DB_TEST(ProgressSetTest);

}  // namespace
