// The requirement arithmetic: the one-pass computation gives exactly the rows, order and figures
// of exploding order by order, on generated data with every awkward case mixed in.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "production/mrlreference.h"

namespace {

struct TInput {
  std::vector<TMRLOrder> orders;
  std::vector<TMRLBomLine> lines;
  QHash<int, TMRLStock> stock;
};

// Products 1..P (some without lines, and orders for products that do not exist), materials
// 1..M (some missing from the stock rows), lines of all products interleaved, the same material
// several times in one BOM, quantities 0, negative, fractional and large, stock empty, negative
// or exactly covering.
TInput generate(unsigned seed) {
  std::mt19937 rng(seed);
  const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
  const double qtys[] = {0.0, 0.1, 1.0 / 3, 2.5, 7.0, -1.0, 1e6, 0.7};
  TInput in;
  const int products = 1 + pick(30);
  const int materials = 1 + pick(40);
  const int lineCount = pick(120);
  for (int i = 0; i < lineCount; ++i)
    in.lines.push_back({1 + pick(products), 1 + pick(materials), qtys[pick(8)]});
  const int orderCount = pick(25);
  for (int i = 0; i < orderCount; ++i) in.orders.push_back({1 + pick(products + 3), qtys[pick(8)]});
  for (int m = 1; m <= materials; ++m) {
    if (pick(5) == 0) continue;  // not in the materials table
    TMRLStock s;
    const int kind = pick(4);
    if (kind == 1) s.Stock = double(pick(50));
    if (kind == 2) s.Stock = -double(pick(10));
    if (kind == 3) s.Stock = 1e6 / 3;
    s.LowerLimit = double(pick(3) * 50);
    in.stock.insert(m, s);
  }
  return in;
}

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameOptional(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || sameDouble(*a, *b));
}

TEST(MrlComputeTest, OnePassEqualsOrderByOrderOnGeneratedData) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const TInput in = generate(seed);
    const std::vector<TMRLResult> got = ComputeRequirements(in.orders, in.lines, in.stock);
    const std::vector<TMRLResult> want = ReferenceRequirements(in.orders, in.lines, in.stock);
    ASSERT_EQ(got.size(), want.size()) << "seed " << seed;
    for (size_t i = 0; i < got.size(); ++i) {
      const TMRLResult& g = got[i];
      const TMRLResult& w = want[i];
      ASSERT_EQ(g.MaterialId, w.MaterialId) << "seed " << seed << " row " << i;
      EXPECT_EQ(g.FirstLine, w.FirstLine) << "seed " << seed << " row " << i;
      EXPECT_TRUE(sameDouble(g.RequireQty, w.RequireQty)) << "seed " << seed << " row " << i;
      EXPECT_TRUE(sameOptional(g.StockQty, w.StockQty)) << "seed " << seed << " row " << i;
      EXPECT_TRUE(sameOptional(g.DuanQty, w.DuanQty)) << "seed " << seed << " row " << i;
      EXPECT_TRUE(sameOptional(g.BelowLimitQty, w.BelowLimitQty)) << "seed " << seed << " row " << i;
    }
  }
}

// One material, one order of quantity 1 and one line of the requirement.
TEST(MrlComputeTest, ShortageAndLowerLimitOfOneMaterial) {
  struct Case {
    const char* name;
    double require;
    std::optional<double> stock;  // nullopt: not in the materials table
    double limit;
    std::optional<double> duan, below;
  };
  const Case cases[] = {
      {"short", 30, 25.0, 0, -5.0, std::nullopt},
      {"exactly covered", 30, 30.0, 0, std::nullopt, std::nullopt},
      {"short and below the limit", 30, 25.0, 10, -5.0, -15.0},
      {"covered but below the limit", 30, 35.0, 10, std::nullopt, -5.0},
      {"left exactly at the limit", 30, 40.0, 10, std::nullopt, std::nullopt},
      {"no material row", 12, std::nullopt, 0, -12.0, std::nullopt},
      {"requirement 0, negative stock", 0, -2.0, 0, -2.0, std::nullopt},
      {"requirement 0", 0, 0.0, 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    QHash<int, TMRLStock> stock;
    if (c.stock) stock.insert(7, {c.stock, c.limit});
    const auto rows = ComputeRequirements({{1, 1.0}}, {{1, 7, c.require}}, stock);
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_EQ(rows[0].StockQty, c.stock) << c.name;
    EXPECT_EQ(rows[0].DuanQty, c.duan) << c.name;
    EXPECT_EQ(rows[0].BelowLimitQty, c.below) << c.name;
  }
}

}  // namespace
