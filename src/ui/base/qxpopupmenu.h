#pragma once
// TqxPopupMenu: the context menu of grids, trees and lists, filled at run time. Windows that put
// their own commands above a grid's built-in entries add them with atTop in reverse order: the
// last one added ends up first. Every item's handler runs as a command (errors reach the
// application's error handler; a silent abort ends it quietly).
#include <QMenu>
#include <functional>

class QAction;

class TqxPopupMenu : public QMenu {
  Q_OBJECT
public:
  explicit TqxPopupMenu(QWidget* parent = nullptr);

  // A new item owned by this menu, at the top or at the end; the caption "-" gives a separator
  // line. An empty handler gives an item that does nothing.
  QAction* AddMenuItem(const QString& caption, std::function<void()> handler = {}, bool atTop = false);
  // Deletes all items, from the last to the first.
  void ClearMenuItems();
};

// The same two operations for any menu (menu bars' drop-downs, the standard context menus).
QAction* AddMenuItem(QMenu* menu, const QString& caption, bool atTop, std::function<void()> handler);
void ClearMenuItems(QMenu* menu);
