#include "ui/base/formsupport.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include "ui/base/command.h"

Qt::Edges BorderlessGrip(int x, int y, int w, int h) {
  if (x < 10 && y < 10) return Qt::TopEdge | Qt::LeftEdge;
  if (x > w - 10 && y < 10) return Qt::TopEdge | Qt::RightEdge;
  if (x > w - 10 && y > h - 10) return Qt::BottomEdge | Qt::RightEdge;
  if (x < 10 && y > h - 10) return Qt::BottomEdge | Qt::LeftEdge;
  if (x < 5) return Qt::LeftEdge;
  if (y < 5) return Qt::TopEdge;
  if (x > w - 5) return Qt::RightEdge;
  if (y > h - 5) return Qt::BottomEdge;
  return {};
}

void InstallHelpKey(QWidget* window, std::function<void()> showHelp) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, Cmd(std::move(showHelp)));
}

bool StartBorderlessResize(QWidget* window, QMouseEvent* event) {
  if (!(window->windowFlags() & Qt::FramelessWindowHint) || event->button() != Qt::LeftButton) return false;
  const QPoint p = event->position().toPoint();
  const Qt::Edges edges = BorderlessGrip(p.x(), p.y(), window->width(), window->height());
  if (!edges || !window->windowHandle()) return false;
  return window->windowHandle()->startSystemResize(edges);
}
