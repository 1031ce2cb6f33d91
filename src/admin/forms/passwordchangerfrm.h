#pragma once
// TPasswordChangerFrm: the logged-in operator changes the own password. The dialog only checks
// that the new password was typed the same twice; ChangeMyPassword checks the current one.
#include <memory>

#include "ui/base/tadlgfrm.h"

namespace Ui {
class TPasswordChangerFrm;
}

class TPasswordChangerFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TPasswordChangerFrm(QWidget* parent = nullptr);
  ~TPasswordChangerFrm() override;

  void SetUserId(const QString& loginId);
  QString CurrentPassword() const;
  QString NewPassword() const;
  bool CloseQuery() override;

private:
  std::unique_ptr<Ui::TPasswordChangerFrm> ui;
};

// The menu command "更改我的登陆密码".
void ChangeMyPassword();
