#pragma once
// TaFrm: base of the program's own main-style windows (the main window, document windows,
// report and wizard windows): F1 help and edge resizing when frameless.
#include <QMainWindow>

class TaFrm : public QMainWindow {
  Q_OBJECT
public:
  explicit TaFrm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // Opens help/<Topic>.html; an empty topic means this window's own (object name less "Frm").
  virtual void ShowHelp(const QString& topic = QString());

protected:
  void mousePressEvent(QMouseEvent* event) override;
};
