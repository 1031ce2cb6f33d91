/*
 * Base of the main-style windows: F1 opens help, and a mouse press may start an edge resize.
 */
#include "ui/base/tafrm.h"

#include <QMouseEvent>

#include "ui/base/formsupport.h"
#include "ui/base/help.h"

TaFrm::TaFrm(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
  InstallHelpKey(this, [this] { ShowHelp(); });
}

void TaFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TaFrm::mousePressEvent(QMouseEvent* event) {
  // A press taken for resizing goes no further.
  if (!StartBorderlessResize(this, event)) QMainWindow::mousePressEvent(event);
}
