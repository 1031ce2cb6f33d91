#pragma once
// Typing and focus for widget tests on the offscreen platform: key events go to the focus widget
// as the keyboard would send them, and windows are made active so that focus changes happen.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtGlobal>

namespace uitest {

inline void showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
}

inline void focus(QWidget* w) {
  w->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

inline QWidget* focused() { return QApplication::focusWidget(); }

// One key press and release, sent to the focus widget (or `target`).
inline void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString(),
                QWidget* target = nullptr) {
  QWidget* w = target ? target : QApplication::focusWidget();
  Q_ASSERT(w);
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Types printable ASCII text character by character.
inline void type(const QString& text, QWidget* target = nullptr) {
  for (const QChar c : text) {
    int k = c.toUpper().unicode();
    if (c == QLatin1Char('.')) k = Qt::Key_Period;
    if (c == QLatin1Char('-')) k = Qt::Key_Minus;
    if (c == QLatin1Char(' ')) k = Qt::Key_Space;
    const bool upper = c.isUpper();
    key(k, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c), target);
  }
}

inline void enter(Qt::KeyboardModifiers mods = Qt::NoModifier) { key(Qt::Key_Return, mods, QStringLiteral("\r")); }

}  // namespace uitest
