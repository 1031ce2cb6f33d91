#pragma once
// The windows a window test leaves behind: which are open, and freeing those that were closed.
#include <QApplication>
#include <QList>
#include <QWidget>

// Frees the windows that deleted themselves on closing (their deletion is only posted).
inline void FreeClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The visible top-level windows of class W, in no particular order.
template <typename W>
QList<W*> OpenWindows() {
  QList<W*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible()) found << typed;
  return found;
}

// Closes every visible window that frees itself when closed, and frees it.
inline void CloseSelfFreeingWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->testAttribute(Qt::WA_DeleteOnClose) && w->isVisible()) w->close();
  FreeClosedWindows();
}
