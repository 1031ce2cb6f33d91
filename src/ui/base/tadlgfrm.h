#pragma once
// TADlgFrm: modal dialogs with "确定(&O)", "取消" and "帮助" along the bottom. Derived dialogs
// put their controls into ContentArea() (a .ui form's setupUi(ContentArea())) and check their
// input in CloseQuery: refusing keeps the dialog open after OK.
#include <QDialog>

class QPushButton;
class QVBoxLayout;

class TADlgFrm : public QDialog {
  Q_OBJECT
public:
  explicit TADlgFrm(QWidget* parent = nullptr);
  QWidget* ContentArea() const { return content_; }
  QPushButton* OkBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QPushButton* HelpBtn() const { return helpBtn_; }
  virtual void ShowHelp(const QString& topic = QString());
  // Whether OK may close the dialog; derived dialogs show their message and focus the field.
  virtual bool CloseQuery() { return true; }
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* content_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  QPushButton* helpBtn_;
};
