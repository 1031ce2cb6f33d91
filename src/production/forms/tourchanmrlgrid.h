#pragma once
// The grid of one order's material list ("领料进度"). It owns the list (MRLSet) and shows it
// with two-level titles and whole-row selection; a negative "物料|待领" (more issued than the
// order needs) is written in red.
#include <QColor>

#include "ui/grids/qxdbgrid.h"

class TTourchanMRLSet;

class TTourchanMRLGrid : public TqxDBGrid {
  Q_OBJECT
public:
  static inline const QColor kOverIssued{220, 0, 0};  // red text

  explicit TTourchanMRLGrid(QWidget* parent = nullptr);
  ~TTourchanMRLGrid() override;

  TTourchanMRLSet* MRLSet() const { return set_; }

  // The text colour of a cell as shown (0-based view row and column): red for a negative
  // "待领", invalid (the standard colour) otherwise.
  QColor TextColour(int viewRow, int column) const;

private:
  TTourchanMRLSet* set_;
};
