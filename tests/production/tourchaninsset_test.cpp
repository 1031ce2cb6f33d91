// The receipt details of one order: every receipt and return line naming it, approved or not,
// by document date.
#include <gtest/gtest.h>

#include "production/productionfixture.h"
#include "production/tourchaninsset.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"

namespace {

// Uses the production database fixture unchanged.
class OrderReceiptsTest : public ProductionDbTest {};

TEST_P(OrderReceiptsTest, EveryLineOfTheOrderByDocumentDate) {
  insertProduct(1);
  insertOrder(1, 1, 20, TouchanStatus::Running, 10);
  insertOrder(2, 1, 20, TouchanStatus::Running);
  insertProductsIn(1, 1, true, QDate(2024, 3, 9), QStringLiteral("首批"));
  insertProductsInLine(1, 1, 1, 10, QStringLiteral("甲"));
  insertProductsInLine(2, 1, 2, 7);  // another order's line
  // Receipt 2 is dated earliest and is unapproved. Its line's quantity 2 appears in the out column
  // with the in column null, and the -1 argument is what makes that difference.
  insertProductsIn(2, -1, false, QDate(2024, 3, 2));
  insertProductsInLine(3, 2, 1, 2, QStringLiteral("退"));
  // Same date as receipt 1; the expected rows put receipt 1's line before this receipt's line.
  insertProductsIn(3, 1, false, QDate(2024, 3, 9));
  insertProductsInLine(4, 3, 1, 5);

  TTourchanInsSet set;
  set.LoadTouchan(1);
  const TDataSet* ds = set.DataSet();
  ASSERT_EQ(ds->RecordCount(), 3);
  // The cursor rests on the first record after loading.
  EXPECT_EQ(ds->RecNo(), 1);
  struct Row {
    int dlId;
    QString code;
    QVariant in, out;
    QString dlNote, notes, checkman;
  };
  // Only receipt 1 was inserted as approved, so it is the only one with a checkman; the other two
  // have an empty checker and an empty check time.
  const Row want[] = {
      {3, docCode("MI", 2), QVariant(), 2.0, "退", "", ""},
      {1, docCode("MI", 1), 10.0, QVariant(), "甲", "首批", "仓管员"},
      {4, docCode("MI", 3), 5.0, QVariant(), "", "", ""},
  };
  for (int r = 0; r < 3; ++r) {
    const Row& w = want[r];
    const auto at = [&](const TField* f) { return ds->ValueAt(r, f->Index()); };
    EXPECT_EQ(at(set.dlIdFld).toInt(), w.dlId) << r;
    EXPECT_EQ(at(set.BillCodeFld).toString(), w.code) << r;
    EXPECT_EQ(at(set.QtyinFld), w.in) << r;
    EXPECT_EQ(at(set.QtyoutFld), w.out) << r;
    EXPECT_EQ(at(set.dlNoteFld).toString(), w.dlNote) << r;
    EXPECT_EQ(at(set.NotesFld).toString(), w.notes) << r;
    EXPECT_EQ(at(set.CheckmanFld).toString(), w.checkman) << r;
    // The check time is null exactly when no checkman is set.
    EXPECT_EQ(at(set.CheckTimeFld).isNull(), w.checkman.isEmpty()) << r;
    EXPECT_EQ(at(set.BillmanFld).toString(), QStringLiteral("sa")) << r;
  }
  EXPECT_EQ(ds->ValueAt(1, set.BizDateFld->Index()).toDateTime().date(), QDate(2024, 3, 9));
  // The order set is positioned on the order that was loaded.
  EXPECT_EQ(set.Touchans()->IdFld->AsInteger(), 1);

  set.LoadTouchan(2);
  EXPECT_EQ(set.DataSet()->RecordCount(), 1);
  // An order with no lines yields an empty set.
  insertOrder(3, 1, 1, TouchanStatus::NotStarted);
  set.LoadTouchan(3);
  EXPECT_TRUE(set.DataSet()->IsEmpty());
}

INSTANTIATE_DB_TEST(OrderReceiptsTest);

}  // namespace
