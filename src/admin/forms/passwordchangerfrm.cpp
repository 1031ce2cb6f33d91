/*
 * Lets the logged-in operator change the own password. ChangeMyPassword fills in the login name
 * and runs the dialog. It then verifies the current password with CurrentOperator and stores the
 * new one, reopening the same dialog after each failure.
 */
#include "admin/forms/passwordchangerfrm.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "admin/adminobjects.h"
#include "admin/operator.h"
#include "data/errors.h"
#include "data/prompter.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_passwordchangerfrm.h"

TPasswordChangerFrm::TPasswordChangerFrm(QWidget* parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TPasswordChangerFrm>()) {
  setObjectName(QStringLiteral("PasswordChangerFrm"));
  setWindowTitle(QStringLiteral("更改密码"));
  ui->setupUi(ContentArea());
  ui->edtPassword1->setFocus();
}

TPasswordChangerFrm::~TPasswordChangerFrm() = default;

void TPasswordChangerFrm::SetUserId(const QString& loginId) { ui->edtUserId1->setText(loginId); }
QString TPasswordChangerFrm::CurrentPassword() const { return ui->edtPassword1->text(); }
QString TPasswordChangerFrm::NewPassword() const { return ui->edtNewPassword1->text(); }

bool TPasswordChangerFrm::CloseQuery() {
  if (ui->edtNewPassword1->text() == ui->edtNewPassword2->text()) return true;
  // A plain message box, not the padded information box.
  CurrentPrompter().Message(Prompter::Icon::Information, QCoreApplication::applicationName(),
                            QStringLiteral("两次输入的新密码不一样,请确认并重新输入."), Prompter::Ok);
  // Both new-password boxes are emptied and focus returns to the first; returning false refuses
  // the close.
  ui->edtNewPassword1->clear();
  ui->edtNewPassword2->clear();
  ui->edtNewPassword1->setFocus();
  return false;
}

void ChangeMyPassword() {
  InitAdminObjects();
  TPasswordChangerFrm dialog(MainWindow());
  dialog.SetUserId(CurrentOperator->LoginId());
  // The dialog object lives across the loop, so the same dialog reopens after each refusal and
  // cancel is the only way out without a change.
  for (;;) {
    if (RunModal(&dialog) != QDialog::Accepted) return;
    if (!CurrentOperator->CheckPassword(dialog.CurrentPassword())) {
      ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
      continue;
    }
    try {
      CurrentOperator->ChangePassword(dialog.NewPassword());
    } catch (const EError& e) {
      ShowInfo(e.Message());
      continue;
    }
    ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
    return;
  }
}
