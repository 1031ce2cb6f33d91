/*
 * Holds the main window in a guarded pointer, and centres windows on a visible reference or on the
 * screen.
 */
#include "ui/base/windowplacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {
// QPointer turns null when the main window is destroyed, so MainWindow never dangles.
QPointer<QWidget> mainWindow;
}

QWidget* MainWindow() { return mainWindow.data(); }
void SetMainWindow(QWidget* w) { mainWindow = w; }

QWidget* OwnerWindow(QWidget* from) { return from ? from->window() : MainWindow(); }

void CenterOn(QWidget* window, QWidget* reference) {
  QRect area;
  if (reference && reference->isVisible()) {
    area = reference->frameGeometry();
  } else {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    area = screen->availableGeometry();
  }
  // Before the first show the frame size may be invalid, so the size hint is used instead.
  const QSize size = window->frameGeometry().size().isValid() ? window->frameGeometry().size() : window->sizeHint();
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}
