// The material requirement list read from the database: which orders count, the figures of the
// worked examples, the row order, the row states, that the list is a snapshot, and the same
// rows as the order-by-order computation on generated data.
#include <gtest/gtest.h>

#include <random>

#include "production/mrlreference.h"
#include "production/mrlset.h"
#include "production/productionfixture.h"
#include "production/touchanstatus.h"

namespace {

class MrlSetTest : public ProductionDbTest {
protected:
  // "MaterialId Require Stock Duan Below" per row, empty values as "-".
  static QStringList rows(const TMRLSet& set) {
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()); };
    QStringList out;
    const TDataSet* ds = set.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r)
      out << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(ds->ValueAt(r, set.MaterialIdFld->Index()).toInt())
                 .arg(text(ds->ValueAt(r, set.RequireQtyFld->Index())), text(ds->ValueAt(r, set.StockQtyFld->Index())),
                      text(ds->ValueAt(r, set.DuanQtyFld->Index())), text(ds->ValueAt(r, set.BelowLimitQtyFld->Index())));
    return out;
  }
};

TEST_P(MrlSetTest, TwoOrdersOfOneProductAreNettedOnceAgainstTheStock) {
  insertProduct(1);
  insertMaterial(1, 25.0);
  insertBomLine(1, 1, 1, 2);
  TMRLSet set;
  set.Calculate();
  EXPECT_TRUE(rows(set).isEmpty());  // no order in execution

  insertOrder(1, 1, 10, TouchanStatus::Running);
  insertOrder(2, 1, 5, TouchanStatus::Running);
  set.Calculate();
  EXPECT_EQ(rows(set), QStringList{"1 30 25 -5 -"});
  EXPECT_EQ(set.MaterialCodeFld->AsString(), QStringLiteral("M1"));
  EXPECT_EQ(set.MaterialNameFld->AsString(), QStringLiteral("料1"));
  EXPECT_EQ(set.MaterialS5Fld->AsString(), QStringLiteral("个"));
  EXPECT_TRUE(set.IdFld->IsNull());

  exec(QStringLiteral("update materials set Stock=30"), {});
  EXPECT_EQ(rows(set), QStringList{"1 30 25 -5 -"});  // a snapshot until computed again
  set.Calculate();
  EXPECT_EQ(rows(set), QStringList{"1 30 30 - -"});
}

TEST_P(MrlSetTest, OnlyOrdersInExecutionCountInTheOrderTheirMaterialsAreMet) {
  for (int p = 1; p <= 3; ++p) insertProduct(p);
  for (int m = 1; m <= 4; ++m) insertMaterial(m, 100.0);
  insertBomLine(1, 2, 3, 1);  // product 2: materials 3, 1, 3 again
  insertBomLine(2, 2, 1, 0.5);
  insertBomLine(3, 2, 3, 2);
  insertBomLine(4, 1, 2, 1);  // product 1: material 2, then 1
  insertBomLine(5, 1, 1, 1);
  insertBomLine(6, 3, 4, 1);  // product 3 is only ordered in other statuses
  insertOrder(1, 2, 4, TouchanStatus::Running);
  insertOrder(2, 1, 0, TouchanStatus::Running);  // quantity 0 still adds its rows
  insertOrder(3, 3, 9, TouchanStatus::Paused);
  insertOrder(4, 3, 9, TouchanStatus::NotStarted);
  insertOrder(5, 3, 9, TouchanStatus::Completed);
  insertProduct(4);
  insertOrder(6, 4, 9, TouchanStatus::Running);  // a product without lines adds nothing
  TMRLSet set;
  set.Calculate();
  EXPECT_EQ(rows(set), (QStringList{"3 12 100 - -", "1 2 100 - -", "2 0 100 - -"}));
  EXPECT_EQ(set.DataSet()->RecNo(), 1);

  exec(QStringLiteral("update touchans set Status=:Status where Id=3"), {DBParam(QStringLiteral("Status"), TouchanStatus::Running)});
  set.Calculate();
  EXPECT_EQ(rows(set), (QStringList{"3 12 100 - -", "1 2 100 - -", "2 0 100 - -", "4 9 100 - -"}));
}

TEST_P(MrlSetTest, RowsShowAShortageFirstAndThenALowerLimitBroken) {
  insertProduct(1);
  insertMaterial(1, 25.0, 10.0);  // short by 5, 15 below the limit
  insertMaterial(2, 35.0, 10.0);  // covered, 5 below the limit
  insertMaterial(3, 40.0, 10.0);  // left exactly at the limit
  insertMaterial(4, 31.0);        // no limit
  insertMaterial(5, QVariant(), 10.0);  // no stock figure: 40 below the limit
  for (int m = 1; m <= 5; ++m) insertBomLine(m, 1, m, 3);
  insertOrder(1, 1, 10, TouchanStatus::Running);
  TMRLSet set;
  set.Calculate();
  EXPECT_EQ(rows(set), (QStringList{"1 30 25 -5 -15", "2 30 35 - -5", "3 30 40 - -", "4 30 31 - -", "5 30 - -30 -40"}));
  const TMRLRowState states[] = {TMRLRowState::Shortage, TMRLRowState::BelowLimit, TMRLRowState::Covered,
                                 TMRLRowState::Covered, TMRLRowState::Shortage};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(set.RowState(r), states[r]) << r;
  // The state goes with its row when the grid sorts.
  set.DataSet()->SetSort(QStringLiteral("MaterialId DESC"));
  EXPECT_EQ(set.DataSet()->ValueAt(0, set.MaterialIdFld->Index()).toInt(), 5);
  EXPECT_EQ(set.RowState(0), TMRLRowState::Shortage);
  EXPECT_EQ(set.RowState(1), TMRLRowState::Covered);
  EXPECT_EQ(set.RowState(3), TMRLRowState::BelowLimit);
}

// Generated orders in every status, BOMs with repeated materials and quantity 0, stock and
// limits: the list read from the database is the order-by-order computation of the same data.
TEST_P(MrlSetTest, SameRowsAsTheOrderByOrderComputationOnGeneratedData) {
  std::mt19937 rng(11);
  const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
  const double qtys[] = {0.0, 0.1, 1.0 / 3, 2.5, 7.0, 12.0};
  const QString statuses[] = {TouchanStatus::NotStarted, TouchanStatus::Running, TouchanStatus::Paused,
                              TouchanStatus::Completed};
  constexpr int kProducts = 12, kMaterials = 15;
  std::vector<TMRLOrder> orders;
  std::vector<TMRLBomLine> lines;
  QHash<int, TMRLStock> stock;
  InTransaction([&] {
    for (int p = 1; p <= kProducts; ++p) insertProduct(p);
    for (int m = 1; m <= kMaterials; ++m) {
      const TMRLStock s{double(pick(40)), double(pick(2) * 20)};
      insertMaterial(m, *s.Stock, s.LowerLimit);
      stock.insert(m, s);
    }
    for (int id = 1; id <= 60; ++id) {  // lines of all products interleaved, by Id
      const TMRLBomLine line{1 + pick(kProducts), 1 + pick(kMaterials), qtys[pick(6)]};
      insertBomLine(id, line.ProductId, line.MaterialId, line.Qty);
      lines.push_back(line);
    }
    for (int id = 1; id <= 40; ++id) {
      const TMRLOrder order{1 + pick(kProducts), qtys[pick(6)]};
      const QString& status = statuses[pick(4)];
      insertOrder(id, order.ProductId, order.Qty, status);
      if (status == TouchanStatus::Running) orders.push_back(order);
    }
  });
  TMRLSet set;
  set.Calculate();
  const std::vector<TMRLResult> want = ReferenceRequirements(orders, lines, stock);
  const TDataSet* ds = set.DataSet();
  ASSERT_EQ(ds->RecordCount(), int(want.size()));
  ASSERT_GT(want.size(), 3u);
  const auto same = [](const QVariant& v, const std::optional<double>& w) {
    return v.isNull() ? !w.has_value() : (w.has_value() && v.toDouble() == *w);
  };
  for (int r = 0; r < ds->RecordCount(); ++r) {
    const TMRLResult& w = want[size_t(r)];
    EXPECT_EQ(ds->ValueAt(r, set.MaterialIdFld->Index()).toInt(), w.MaterialId) << r;
    EXPECT_EQ(ds->ValueAt(r, set.RequireQtyFld->Index()).toDouble(), w.RequireQty) << r;
    EXPECT_TRUE(same(ds->ValueAt(r, set.StockQtyFld->Index()), w.StockQty)) << r;
    EXPECT_TRUE(same(ds->ValueAt(r, set.DuanQtyFld->Index()), w.DuanQty)) << r;
    EXPECT_TRUE(same(ds->ValueAt(r, set.BelowLimitQtyFld->Index()), w.BelowLimitQty)) << r;
  }
}

INSTANTIATE_DB_TEST(MrlSetTest);

}  // namespace
