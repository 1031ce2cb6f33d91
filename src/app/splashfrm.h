#pragma once
// TSplashFrm: the borderless window shown from start-up until the main window takes over,
// with the product picture and one status line.
#include <QWidget>
#include <memory>

namespace Ui {
class TSplashFrm;
}

class TSplashFrm : public QWidget {
  Q_OBJECT
public:
  explicit TSplashFrm(QWidget* parent = nullptr);
  ~TSplashFrm() override;

  // A non-empty text replaces the status; an empty one adds a progress dot. The line repaints
  // at once, since the caller is busy and the event loop does not run meanwhile.
  void ShowStatus(const QString& text);
  QString Status() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Ui::TSplashFrm> ui;
};
