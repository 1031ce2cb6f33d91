#pragma once
// TLoginFrm: the login window, at start and on re-login. OK closes it only for a login name
// and password that match an operator; then CurrentOperator holds that operator and cfg.ini
// remembers the name for the next time.
#include <memory>

#include "ui/base/tadlgfrm.h"

namespace Ui {
class TLoginFrm;
}

class TLoginFrm : public TADlgFrm {
  Q_OBJECT
public:
  explicit TLoginFrm(QWidget* parent = nullptr);
  ~TLoginFrm() override;

  bool CloseQuery() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void FormCreate();
  bool edtPassword1KeyDown(QKeyEvent* event);

  std::unique_ptr<Ui::TLoginFrm> ui;
};

// Shows the login window. True when someone logged in: CurrentOperator is loaded, cfg.ini
// [Login] LastLoginId written and ShowPrices set; false leaves everything as it was.
bool ExecuteLogin();
