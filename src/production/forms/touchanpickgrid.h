#pragma once
// The list of the order pickers: the orders a document may name, in a grid of its own that owns
// its order set. It adds no commands to the grid's own.
#include "ui/grids/qxgridcx.h"

class TTouchanSet;

class TTouchanPickGrid : public TqxGridcx {
  Q_OBJECT
public:
  explicit TTouchanPickGrid(QWidget* parent = nullptr);
  ~TTouchanPickGrid() override;

  TTouchanSet* TouchanSet() const { return set_; }

private:
  TTouchanSet* set_;
};
