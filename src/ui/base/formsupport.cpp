#include "ui/base/formsupport.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/base/command.h"

namespace {

// Brings a window straight back when it is minimised although it asks for no minimise button:
// some window managers offer one anyway, and a hidden modal dialog leaves nothing on the screen
// to answer.
class TUndoMinimise : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isMinimized())
        QTimer::singleShot(0, window, [window] {
          window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
          window->activateWindow();
        });
    }
    return false;
  }
};

}  // namespace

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

void UseCloseButtonOnly(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  // Some window managers draw minimise and maximise buttons whatever the window asks for: on a
  // window of fixed size maximising does nothing, and a minimised one comes back at once.
  if (QLayout* layout = dialog->layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
  dialog->installEventFilter(new TUndoMinimise(dialog));
}
