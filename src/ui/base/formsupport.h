#pragma once
// What every window of the program's own shares, whatever Qt class it builds on: F1 opens its
// help page, and a window without a frame can be resized by its edges.
#include <QtGlobal>
#include <qnamespace.h>
#include <functional>

class QDialog;
class QMouseEvent;
class QPushButton;
class QWidget;
#include <QList>
#include <QString>


// Which edges a press at (x, y) in a frameless window of size w × h grips: corners take 10
// pixels, edges 5; none outside those bands.
Qt::Edges BorderlessGrip(int x, int y, int w, int h);

// Installs F1 → showHelp() on `window` (wherever the focus is inside it).
void InstallHelpKey(QWidget* window, std::function<void()> showHelp);
// Starts a system resize when `event` presses on the edge of a frameless `window`; true if so.
bool StartBorderlessResize(QWidget* window, QMouseEvent* event);

// The frame every dialog of the program shares: a content area over a bevel line and a row of
// buttons at the bottom right. Returns the content area (object name "ContentArea").
QWidget* BuildDialogFrame(QDialog* dialog, const QList<QPushButton*>& buttons);
// A button of that row, with its caption and object name.
QPushButton* NewDialogButton(QDialog* dialog, const QString& caption, const QString& objectName);

// A dialog answered with its own buttons (the login, the about window): a title bar with the
// close button only, the size its content needs, which the user cannot change, and no way to
// be minimised. Call it once the dialog's layout is built.
void UseCloseButtonOnly(QDialog* dialog);
