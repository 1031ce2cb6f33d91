#pragma once
// TProductBomGrid: the lines of one product's bill of materials. It owns its line set: the
// material columns are copied from the material and cannot be typed over, the quantity, the
// remark and the three descriptions are typed in the grid, and the footer sums the amounts.
// Exporting the lines needs the right to export bills of materials, not the grids' usual one.
#include "ui/grids/qxbillgrid.h"

class QToolBar;
class QToolButton;
class TProductBomSet;

class TProductBomGrid : public TqxBillGrid {
  Q_OBJECT
public:
  static constexpr int kLayoutKey = 4;

  explicit TProductBomGrid(QWidget* parent = nullptr);

  TProductBomSet* BomSet() const { return bomSet_; }

  // Commands of the hosts.
  void LoadProduct(int productId);  // the product's stored lines
  void AddLine();                   // through the material picker; the cursor then goes to Qty
  void DeleteLine();                // hides the current line until the lines are saved

  // Moves the current cell to the quantity column of the current line.
  void FocusQty();

  // The hosts' "扩展  " button at the end of `bar`: it drops this grid's context menu.
  QToolButton* AddMenuButton(QToolBar* bar);

  void SaveToExcelClick() override;
  void SaveToHtmlClick() override;

private:
  TProductBomSet* bomSet_;
};
