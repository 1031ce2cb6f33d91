#pragma once
// The order list ("投产"): every order not completed, with the order commands on a tool bar and
// in the list's context menu, the history of completed orders, and the number of orders in the
// status bar. The list is read once when the window opens: an order completed here stays on
// screen until the window is opened again.
#include "ui/base/twinfrm.h"

class QLabel;
class QToolBar;
class QToolButton;
class TTouchanGrid;

class TTouchansInfoFrm : public TWinFrm {
  Q_OBJECT
public:
  static constexpr int LayoutKey = 5;

  explicit TTouchansInfoFrm(QWidget* owner = nullptr);

  TTouchanGrid* Grid() const { return grid_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The tool bar's command of that caption.
  QAction* ToolAction(const QString& caption) const;
  QLabel* CountLabel() const { return countLabel_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void buildToolBar();
  void showCount();

  TTouchanGrid* grid_;
  QToolBar* toolBar_ = nullptr;
  QToolButton* operateBtn_ = nullptr;
  QLabel* countLabel_ = nullptr;
};

// The main menu's "投产".
void ShowTouchans();
