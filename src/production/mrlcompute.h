#pragma once
// The arithmetic of the material requirement list, apart from the database: the bills of
// materials of the orders in execution exploded by each order's quantity, summed per material,
// and each total compared once with the material's stock and lower stock limit.
//
// Rows come in the order their materials are first met (orders in the given order, then each
// product's lines in the given order), and every sum adds the same products in that same order,
// so the figures are exactly those of exploding order by order.
#include <QHash>
#include <optional>
#include <vector>

struct TMRLOrder {
  int ProductId = 0;
  double Qty = 0;  // an empty quantity counts 0
};

struct TMRLBomLine {
  int ProductId = 0;
  int MaterialId = 0;
  double Qty = 0;  // for one unit of the product; an empty quantity counts 0
};

struct TMRLStock {
  std::optional<double> Stock;  // empty when the material's stock column is empty
  double LowerLimit = 0;        // 0 (or less) means the material has no lower limit
};

struct TMRLResult {
  int MaterialId = 0;
  int FirstLine = 0;  // index of the BOM line that first met the material (its texts show)
  double RequireQty = 0;
  std::optional<double> StockQty;  // empty when the material is not among the stock rows
  // Stock minus requirement (an empty stock counting 0) when that is below 0, else empty.
  std::optional<double> DuanQty;
  // Stock minus requirement minus the lower limit when that is below 0 and the material has a
  // lower limit, else empty; a shortage is below the limit as well.
  std::optional<double> BelowLimitQty;
};

// One pass: the lines grouped by product once, one hash from material to result row.
std::vector<TMRLResult> ComputeRequirements(const std::vector<TMRLOrder>& orders,
                                            const std::vector<TMRLBomLine>& lines,
                                            const QHash<int, TMRLStock>& stock);

// The shortage and below-limit figures of one result from its requirement and stock row.
void CompareWithStock(TMRLResult& row, const TMRLStock* stock);
