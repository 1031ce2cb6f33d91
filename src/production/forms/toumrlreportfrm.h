#pragma once
// "领料进度": what one order needs of each material by its bill of materials, what approved
// issues have given it and what is still to be issued.
#include "production/forms/toureportxfrm.h"

class TTourchanMRLGrid;

class TTouMRLreportFrm : public TTouReportXFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 15;

  explicit TTouMRLreportFrm(QWidget* owner = nullptr);
  TTourchanMRLGrid* Grid() const { return grid_; }
  // Loads order `id` into the header and the list.
  void LoadTouchan(int id);

private:
  TTourchanMRLGrid* grid_;
};

// Opens a new window on order `id` (several may be open at once, also on the same order).
TTouMRLreportFrm* ShowTouchanMaterials(int id);
