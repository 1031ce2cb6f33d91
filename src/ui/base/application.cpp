/*
 * Delivers each event inside a catch-all, so an escaping exception is reported and the event
 * counts as unhandled.
 */
#include "ui/base/application.h"

#include "ui/base/command.h"

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleCurrentException();
    return false;
  }
}
