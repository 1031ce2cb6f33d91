#pragma once
// "物料需求": the material requirement list of the orders in execution against the stock, with
// the short materials in red and those falling below their lower limit in amber. Computed once
// when the window opens and again on "查询"; every menu use opens a new window.
#include "ui/base/twinfrm.h"

class QLabel;
class QToolButton;
class TMRLGrid;

class TMRLreportFrm : public TWinFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 6;

  explicit TMRLreportFrm(QWidget* owner = nullptr);

  TMRLGrid* Grid() const { return grid_; }
  QToolButton* OperationsButton() const { return operations_; }
  // The status bar's text: how many materials, how many short and below their limit.
  QString StatusText() const;

  // "查询": computes the list anew.
  void QueryClick();

private:
  void showCounts();

  TMRLGrid* grid_;
  QToolButton* operations_ = nullptr;
  QLabel* countLabel_ = nullptr;
};

// The main menu's "物料需求清单" and the tool button "需求".
TMRLreportFrm* ShowMRLReport();
