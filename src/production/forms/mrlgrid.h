#pragma once
// The grid of the material requirement list. It owns the list and shows it with two-level
// titles ("物料|需求") and the current record as a whole highlighted row; a row is painted red
// when its material is short and amber when the stock left would fall below the material's
// lower limit, so the planner sees at a glance what to buy first.
#include <QColor>

#include "ui/grids/qxdbgrid.h"

class TMRLSet;

class TMRLGrid : public TqxDBGrid {
  Q_OBJECT
public:
  static inline const QColor kShortage{255, 170, 170};    // red
  static inline const QColor kBelowLimit{255, 215, 130};  // amber

  explicit TMRLGrid(QWidget* parent = nullptr);
  ~TMRLGrid() override;

  TMRLSet* MRLSet() const { return set_; }

  // The background of a row as shown (0-based view row): one of the two colours above, or
  // invalid for a covered material.
  QColor RowColour(int viewRow) const;

private:
  TMRLSet* set_;
};
