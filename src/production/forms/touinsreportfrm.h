#pragma once
// "产品入库明细表": every finished-product receipt and return line booked against one order,
// approved or not, oldest document first.
#include "production/forms/toureportxfrm.h"

class TTourchanInsGrid;

class TTouInsreportFrm : public TTouReportXFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 16;

  explicit TTouInsreportFrm(QWidget* owner = nullptr);
  TTourchanInsGrid* Grid() const { return grid_; }
  // Loads order `id` into the header and the list.
  void LoadTouchan(int id);

private:
  TTourchanInsGrid* grid_;
};

// Opens a new window on order `id` (several may be open at once, also on the same order).
TTouInsreportFrm* ShowTouchanReceipts(int id);
