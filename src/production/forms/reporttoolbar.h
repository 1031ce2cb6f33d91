#pragma once
// The tool bar of the production report windows: "查询" reruns the computation, "操作" drops
// the grid's popup menu (also when the button itself is clicked) and "  退出  " closes.
#include <functional>

class QMainWindow;
class QToolBar;
class QToolButton;
class TqxGridBase;

struct TReportToolBar {
  QToolBar* Bar = nullptr;
  QToolButton* Operations = nullptr;  // "操作"
};

// Builds the bar on `window`; `query` runs as a command.
TReportToolBar BuildReportToolBar(QMainWindow* window, TqxGridBase* grid, std::function<void()> query);
