/*
 * Turns a key press into the character an edit box would take from it, or into a null QChar for a
 * key that types nothing.
 */
#include "ui/base/qxkeys.h"

#include <QKeyEvent>

QChar TypedChar(const QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return kEnterChar;
  if (key == Qt::Key_Backspace) return kBackspaceChar;
  const Qt::KeyboardModifiers mods = event->modifiers();
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
    // Ctrl+C gives 3 and Ctrl+Z gives 26; Ctrl with any other key types nothing.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(char16_t(key - Qt::Key_A + 1));
    return QChar();
  }
  const QString text = event->text();
  if (text.isEmpty()) return QChar();
  const QChar c = text.at(0);
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return QChar();  // Escape, Tab, Delete
  return c;
}
