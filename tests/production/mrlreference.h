#pragma once
// The requirement list computed the plain way, order by order: the BOM narrowed to the order's
// product, and the list searched line by line for the material. The program computes the same
// in one pass; the tests hold the two against each other.
#include <optional>
#include <vector>

#include "production/mrlcompute.h"

inline std::vector<TMRLResult> ReferenceRequirements(const std::vector<TMRLOrder>& orders,
                                                     const std::vector<TMRLBomLine>& lines,
                                                     const QHash<int, TMRLStock>& stock) {
  const auto shortage = [](const TMRLResult& r) -> std::optional<double> {
    const double d = (r.StockQty ? *r.StockQty : 0.0) - r.RequireQty;
    if (d >= 0) return std::nullopt;
    return d;
  };
  std::vector<TMRLResult> list;
  for (const TMRLOrder& order : orders) {
    for (int i = 0; i < int(lines.size()); ++i) {
      const TMRLBomLine& line = lines[size_t(i)];
      if (line.ProductId != order.ProductId) continue;
      TMRLResult* found = nullptr;
      for (TMRLResult& r : list)
        if (r.MaterialId == line.MaterialId) {
          found = &r;
          break;
        }
      if (found) {
        found->RequireQty = found->RequireQty + line.Qty * order.Qty;
        found->DuanQty = shortage(*found);
        continue;
      }
      TMRLResult r;
      r.MaterialId = line.MaterialId;
      r.FirstLine = i;
      r.RequireQty = line.Qty * order.Qty;
      if (stock.contains(line.MaterialId)) r.StockQty = stock.value(line.MaterialId).Stock;
      r.DuanQty = shortage(r);
      list.push_back(r);
    }
  }
  // The lower limit, once per material on the final totals.
  for (TMRLResult& r : list) {
    if (!stock.contains(r.MaterialId)) continue;
    const double limit = stock.value(r.MaterialId).LowerLimit;
    const double left = (r.StockQty ? *r.StockQty : 0.0) - r.RequireQty;
    if (limit > 0 && left < limit) r.BelowLimitQty = left - limit;
  }
  return list;
}
