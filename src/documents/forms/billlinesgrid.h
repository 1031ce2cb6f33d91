#pragma once
// TBillLinesGrid: the lines grid of a document window. The window's "添加明细" and the keys
// Insert (anywhere in the grid, also while a cell is being typed in) and Ctrl+Delete or Delete
// (outside a cell being typed in) reach the window through the two handlers; the grid itself
// never removes a line, so that a removed line is always one flagged for the next save.
#include <functional>

#include "ui/grids/qxbillgrid.h"

class TBillLinesGrid : public TqxBillGrid {
  Q_OBJECT
public:
  explicit TBillLinesGrid(QWidget* parent = nullptr);

  void SetOnInsertKey(std::function<void()> handler) { onInsert_ = std::move(handler); }
  void SetOnDeleteKey(std::function<void()> handler) { onDelete_ = std::move(handler); }

  // Puts the input focus into the field's cell of the current line (a line just picked).
  void FocusField(const TField* field);
  // Writes the text of a cell being typed in into its line, as leaving the cell would.
  void CommitEdits();

private:
  std::function<void()> onInsert_;
  std::function<void()> onDelete_;
};
