/*
 * Builds the shared tool bar of the report windows and returns the bar and its "操作" button, for
 * the caller to keep. The button carries the grid's popup menu, and the quit action closes the
 * window.
 */
#include "production/forms/reporttoolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "ui/base/commandbar.h"
#include "ui/base/qxpopupmenu.h"
#include "ui/grids/qxgridbase.h"

TReportToolBar BuildReportToolBar(QMainWindow* window, TqxGridBase* grid, std::function<void()> query) {
  TReportToolBar out;
  QToolBar* bar = AddCommandBar(window);
  AddBarCommand(bar, window, QStringLiteral("查询"), std::move(query));
  bar->addSeparator();
  auto* operations = new QToolButton(bar);
  operations->setObjectName(QStringLiteral("ToolButton3"));
  operations->setText(QStringLiteral("操作"));
  operations->setMenu(grid->PopupMenuQx());
  // InstantPopup opens the menu on any click of the button, with no separate arrow.
  operations->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(operations);
  bar->addSeparator();
  QAction* quit = bar->addAction(QStringLiteral("  退出  "));
  QObject::connect(quit, &QAction::triggered, window, &QWidget::close);
  out.Bar = bar;
  out.Operations = operations;
  return out;
}
