/*
 * Explodes the orders' bills of materials into one requirement row per material, then compares
 * each row with its stock entry. The per-product index of line positions, built first, lets each
 * order reach its own lines without scanning all of them.
 */
#include "production/mrlcompute.h"

void CompareWithStock(TMRLResult& row, const TMRLStock* stock) {
  // All three figures are cleared first, so a row compared again keeps nothing from an earlier
  // comparison.
  row.StockQty.reset();
  row.DuanQty.reset();
  row.BelowLimitQty.reset();
  if (stock) row.StockQty = stock->Stock;
  const double left = row.StockQty.value_or(0.0) - row.RequireQty;
  // For example, stock 5 and requirement 8 give left = -3, so DuanQty is -3. With a lower limit of
  // 2, BelowLimitQty is -3 - 2 = -5.
  if (left < 0) row.DuanQty = left;
  if (stock && stock->LowerLimit > 0 && left < stock->LowerLimit) row.BelowLimitQty = left - stock->LowerLimit;
}

std::vector<TMRLResult> ComputeRequirements(const std::vector<TMRLOrder>& orders,
                                            const std::vector<TMRLBomLine>& lines,
                                            const QHash<int, TMRLStock>& stock) {
  QHash<int, std::vector<int>> linesOf;  // product -> its lines, in line order
  for (int i = 0; i < int(lines.size()); ++i) linesOf[lines[size_t(i)].ProductId].push_back(i);

  std::vector<TMRLResult> rows;
  QHash<int, int> rowOf;  // material -> index in rows
  for (const TMRLOrder& order : orders) {
    const auto product = linesOf.constFind(order.ProductId);
    // An order whose product has no BOM lines adds nothing.
    if (product == linesOf.cend()) continue;
    for (int i : *product) {
      const TMRLBomLine& line = lines[size_t(i)];
      // For example, 3 per unit on an order of 10 gives 30. That is added to the material's row if
      // an earlier line or order already made one.
      const double need = line.Qty * order.Qty;
      const auto found = rowOf.constFind(line.MaterialId);
      if (found != rowOf.cend()) {
        rows[size_t(*found)].RequireQty += need;
        continue;
      }
      rowOf.insert(line.MaterialId, int(rows.size()));
      TMRLResult row;
      row.MaterialId = line.MaterialId;
      row.FirstLine = i;
      row.RequireQty = need;
      rows.push_back(row);
    }
  }
  for (TMRLResult& row : rows) {
    const auto s = stock.constFind(row.MaterialId);
    // A material missing from the stock rows is compared with a null entry: its stock counts 0 and
    // no limit applies.
    CompareWithStock(row, s == stock.cend() ? nullptr : &*s);
  }
  return rows;
}
