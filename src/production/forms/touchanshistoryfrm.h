#pragma once
// "投产" with the banner "历史投产记录": the completed orders, narrowed by the product class tree
// on the left. From here an order is sent back to the order list ("返工") and its completion
// notes are written. Opened by the order list's "历史"; every use opens a new window.
#include "ui/base/twinfrm.h"

class QLabel;
class QPushButton;
class TClassTree;
class TTitle1Fra;
class TTouchanHistoryGrid;

class TTouchansHistoryFrm : public TWinFrm {
  Q_OBJECT
public:
  explicit TTouchansHistoryFrm(QWidget* owner = nullptr);

  TTitle1Fra* Title() const { return title_; }
  TClassTree* Tree() const { return tree_; }
  TTouchanHistoryGrid* Grid() const { return grid_; }
  QPushButton* Button1() const { return button1_; }
  QString StatusText() const;

  // Shows the completed orders of the class `code` and its subclasses (all for the empty code).
  void SetClassId(const QString& code);

private:
  void showCount();

  TTitle1Fra* title_;
  TClassTree* tree_;
  TTouchanHistoryGrid* grid_;
  QPushButton* button1_;
  QLabel* countLabel_ = nullptr;
};

// The order list's "历史": a new history window, maximized.
void ShowTouchansHistory();
