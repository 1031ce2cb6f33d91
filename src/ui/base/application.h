#pragma once
// The application object: its notify is the backstop that keeps an exception from crossing a
// Qt frame when some handler forgot to run through RunCommand.
#include <QApplication>

class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
