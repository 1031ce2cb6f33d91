#include "ui/base/formsupport.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QVBoxLayout>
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

QWidget* BuildDialogFrame(QDialog* dialog, const QList<QPushButton*>& buttons) {
  auto* layout = new QVBoxLayout(dialog);
  auto* content = new QWidget(dialog);
  content->setObjectName(QStringLiteral("ContentArea"));
  layout->addWidget(content, 1);

  auto* bevel = new QFrame(dialog);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bevel);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : buttons) row->addWidget(b);
  layout->addLayout(row);
  return content;
}

QPushButton* NewDialogButton(QDialog* dialog, const QString& caption, const QString& objectName) {
  auto* button = new QPushButton(caption, dialog);
  button->setObjectName(objectName);
  return button;
}
