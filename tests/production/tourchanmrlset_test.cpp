// The material list of one order: its requirement by the bill of materials, what approved
// issues and returns of that order have given it, and what is still to be issued.
#include <gtest/gtest.h>

#include "production/productionfixture.h"
#include "production/tourchanmrlset.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"

namespace {

class OrderMaterialsTest : public ProductionDbTest {
protected:
  // "MaterialId Required Used Unused" per row, empty values as "-".
  static QStringList rows(const TTourchanMRLSet& set) {
    return RowTexts(set.DataSet(), {set.MaterialIdFld, set.QtyRequiredFld, set.QtyUsedFld, set.QtyUnusedFld});
  }
};

TEST_P(OrderMaterialsTest, RequirementPerMaterialAgainstTheApprovedIssuesOfTheOrder) {
  insertProduct(1);
  insertProduct(2);
  for (int m = 1; m <= 4; ++m) insertMaterial(m);
  insertBomLine(1, 1, 2, 1.5);  // material 2, then A (1) twice, then 3
  insertBomLine(2, 1, 1, 3);
  insertBomLine(3, 1, 1, 2);
  insertBomLine(4, 1, 3, 1);
  insertOrder(1, 1, 4, TouchanStatus::Running);
  insertOrder(2, 1, 4, TouchanStatus::Running);
  insertOrder(3, 2, 4, TouchanStatus::Running);  // product without lines
  // Order 1: 12 of A issued and 2 given back (approved), 100 more not approved; 9 of material 3
  // issued against a requirement of 4. Order 2's issue is not order 1's.
  insertMaterialsOut(1, 1, true, 1);
  insertMaterialsOutLine(1, 1, 1, 12);
  insertMaterialsOutLine(2, 1, 3, 9);
  insertMaterialsOut(2, -1, true, 1);
  insertMaterialsOutLine(3, 2, 1, 2);
  insertMaterialsOut(3, 1, false, 1);
  insertMaterialsOutLine(4, 3, 1, 100);
  insertMaterialsOut(4, 1, true, 2);
  insertMaterialsOutLine(5, 4, 2, 6);

  TTourchanMRLSet set;
  set.LoadTouchan(1);
  EXPECT_EQ(rows(set), (QStringList{"2 6 - 6", "1 20 10 10", "3 4 9 -5"}));
  EXPECT_EQ(set.DataSet()->RecNo(), 1);
  EXPECT_EQ(set.TouchanIdFld->AsInteger(), 1);
  EXPECT_EQ(set.MaterialCodeFld->AsString(), QStringLiteral("M2"));
  EXPECT_EQ(set.Touchans()->IdFld->AsInteger(), 1);
  EXPECT_DOUBLE_EQ(set.Touchans()->QtyFld->AsFloat(), 4.0);

  set.LoadTouchan(2);
  EXPECT_EQ(rows(set), (QStringList{"2 6 6 0", "1 20 - 20", "3 4 - 4"}));
  set.LoadTouchan(3);
  EXPECT_TRUE(rows(set).isEmpty());
  set.LoadTouchan(99);
  EXPECT_TRUE(rows(set).isEmpty());
  EXPECT_TRUE(set.Touchans()->Query()->IsEmpty());
}

INSTANTIATE_DB_TEST(OrderMaterialsTest);

}  // namespace
