#include "ui/base/qxpopupmenu.h"

#include <QAction>

#include "ui/base/command.h"

TqxPopupMenu::TqxPopupMenu(QWidget* parent) : QMenu(parent) {}

QAction* TqxPopupMenu::AddMenuItem(const QString& caption, std::function<void()> handler, bool atTop) {
  return ::AddMenuItem(this, caption, atTop, std::move(handler));
}

void TqxPopupMenu::ClearMenuItems() { ::ClearMenuItems(this); }

QAction* AddMenuItem(QMenu* menu, const QString& caption, bool atTop, std::function<void()> handler) {
  auto* item = new QAction(menu);
  // A separator keeps no text: some styles would print it as a section title.
  if (caption == QLatin1String("-"))
    item->setSeparator(true);
  else
    item->setText(caption);
  if (handler) QObject::connect(item, &QAction::triggered, item, Cmd(std::move(handler)));
  const QList<QAction*> items = menu->actions();
  menu->insertAction(atTop && !items.isEmpty() ? items.first() : nullptr, item);
  return item;
}

void ClearMenuItems(QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  for (auto it = items.crbegin(); it != items.crend(); ++it) {
    QAction* item = *it;
    menu->removeAction(item);
    // Sub-menus made with QMenu::addMenu own their item; delete them with it.
    if (QMenu* sub = item->menu(); sub && sub->parent() == menu) delete sub;
    else if (item->parent() == menu) delete item;
  }
}
