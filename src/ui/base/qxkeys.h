#pragma once
// What the edit controls treat as a typed character: the character a key press puts into a box
// (Enter as '\r', Backspace as '\b', Ctrl+letter as its control character, as the clipboard
// shortcuts are), or a null QChar for keys that move, delete or leave without typing (arrows,
// Delete, Home, Escape, Tab, function keys): those keep their usual meaning in every box.
#include <QChar>

class QKeyEvent;

inline constexpr QChar kEnterChar = QChar(u'\r');
inline constexpr QChar kBackspaceChar = QChar(u'\b');

QChar TypedChar(const QKeyEvent* event);
