#pragma once
// The grid of the completed orders. It owns the history (TouchanSet), loads it at creation and
// offers, above the grid's own commands, "返工" (the order goes back to the order list as not
// started) and "完工备注..." (the completion notes; also Enter and double click).
#include "ui/grids/qxgridcx.h"

class TTouchanHistorySet;

class TTouchanHistoryGrid : public TqxGridcx {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 5;  // shared with the order list

  explicit TTouchanHistoryGrid(QWidget* parent = nullptr);
  ~TTouchanHistoryGrid() override;

  TTouchanHistorySet* TouchanSet() const { return set_; }

  // "返工": reopens the current order and says so; nothing on an empty list.
  void ReworkClick();
  // "完工备注...": the completion notes of the current order.
  void ComNotesClick();

private:
  TTouchanHistorySet* set_;
};
