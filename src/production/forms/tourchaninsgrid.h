#pragma once
// The grid of one order's receipt details ("产品入库明细表"). It owns the list (InsSet) and shows
// it with two-level titles ("产品|入库", "产品|退库") and whole-row selection.
#include "ui/grids/qxdbgrid.h"

class TTourchanInsSet;

class TTourchanInsGrid : public TqxDBGrid {
  Q_OBJECT
public:
  explicit TTourchanInsGrid(QWidget* parent = nullptr);
  ~TTourchanInsGrid() override;

  TTourchanInsSet* InsSet() const { return set_; }

private:
  TTourchanInsSet* set_;
};
