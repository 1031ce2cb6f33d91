#pragma once
// TTitle1Fra: a white title strip with a picture and one title label (LblTitle1), docked at the
// top of report windows.
#include <QFrame>

class QLabel;

class TTitle1Fra : public QFrame {
  Q_OBJECT
public:
  explicit TTitle1Fra(QWidget* parent = nullptr);
  QLabel* LblTitle1() const { return title_; }
  void SetTitle(const QString& text);

private:
  QLabel* title_;
};
