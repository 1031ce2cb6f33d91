#pragma once
// "生产进度": every order with what was received and returned against it and how far it has
// come. From a row the operator opens the order's receipt details or its material list (also by
// double click or Enter); each opens a window of its own.
#include "ui/base/twinfrm.h"

class QLabel;
class QToolButton;
class TTouprogressGrid;

class TToureportFrm : public TWinFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 14;

  explicit TToureportFrm(QWidget* owner = nullptr);

  TTouprogressGrid* Grid() const { return grid_; }
  QToolButton* OperationsButton() const { return operations_; }
  QString StatusText() const;

  // "查询": the list anew.
  void QueryClick();
  // "查看入库明细" and "查看领料进度" for the current row's order; nothing on an empty list.
  void ShowReceiptsClick();
  void ShowMaterialsClick();

private:
  int currentTouchanId() const;
  void showCount();

  TTouprogressGrid* grid_;
  QToolButton* operations_ = nullptr;
  QLabel* countLabel_ = nullptr;
};

// The main menu's "生产进度查询" and the tool button "进度".
TToureportFrm* ShowTouReport();
