#pragma once
// TAInfoDlgFrm: modal information windows with "关闭" and "帮助" along the bottom, centred on
// the main window. Derived windows fill ContentArea().
#include <QDialog>

class QPushButton;

class TAInfoDlgFrm : public QDialog {
  Q_OBJECT
public:
  explicit TAInfoDlgFrm(QWidget* parent = nullptr);
  QWidget* ContentArea() const { return content_; }
  QPushButton* CloseBtn() const { return closeBtn_; }
  QPushButton* HelpBtn() const { return helpBtn_; }
  virtual void ShowHelp(const QString& topic = QString());

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* content_;
  QPushButton* closeBtn_;
  QPushButton* helpBtn_;
};
