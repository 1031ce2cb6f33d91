#pragma once
// The tool bar of the list and report windows: fixed at the top, text-only buttons, each running
// its command through Cmd (an error or refusal is shown; nothing escapes into Qt).
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QToolBar;

// Adds the window's tool bar (object name "ToolBar1").
QToolBar* AddCommandBar(QMainWindow* window);
// Adds a button running `work` as a command of `window`.
QAction* AddBarCommand(QToolBar* bar, QMainWindow* window, const QString& caption, std::function<void()> work);
