/*
 * Creates a window's tool bar and connects each button's trigger to its command.
 */
#include "ui/base/commandbar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

#include "ui/base/command.h"

QToolBar* AddCommandBar(QMainWindow* window) {
  QToolBar* bar = window->addToolBar(QStringLiteral("工具栏"));
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return bar;
}

QAction* AddBarCommand(QToolBar* bar, QMainWindow* window, const QString& caption, std::function<void()> work) {
  QAction* action = bar->addAction(caption);
  // The window is the connection's context, so the button stops running the command once the
  // window is destroyed.
  QObject::connect(action, &QAction::triggered, window, Cmd(std::move(work)));
  return action;
}
