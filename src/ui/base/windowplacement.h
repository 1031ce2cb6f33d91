#pragma once
// Where windows go: the main window owns the list windows (so they stay above it) and is the
// reference for centring.
class QWidget;

QWidget* MainWindow();            // nullptr until the main window exists
void SetMainWindow(QWidget* w);   // set by the main window; nullptr when it closes
// The window a dialog opened from `from` (a control or a window) belongs to: `from`'s window, so
// the dialog stays above it and the focus goes back there when it closes; else the main window.
QWidget* OwnerWindow(QWidget* from);
// Centres `window` on `reference` when given and visible, else on the screen.
void CenterOn(QWidget* window, QWidget* reference);
