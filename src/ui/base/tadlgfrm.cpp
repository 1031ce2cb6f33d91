/*
 * Builds the OK, Cancel and Help frame. OK goes through done(Accepted), where CloseQuery decides
 * whether the dialog closes. Cancel rejects without asking. F1 and the Help button both open the
 * dialog's help.
 */
#include "ui/base/tadlgfrm.h"

#include <QPushButton>

#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"

TADlgFrm::TADlgFrm(QWidget* parent) : QDialog(parent) {
  // Drops the title bar's question-mark button, since help comes from F1 and the Help button.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  okBtn_ = NewDialogButton(this, QStringLiteral("确定(&O)"), QStringLiteral("OkBtn1"));
  okBtn_->setDefault(true);
  cancelBtn_ = NewDialogButton(this, QStringLiteral("取消"), QStringLiteral("CancelBtn1"));
  helpBtn_ = NewDialogButton(this, QStringLiteral("帮助"), QStringLiteral("HelpBtn1"));
  content_ = BuildDialogFrame(this, {okBtn_, cancelBtn_, helpBtn_});

  connect(okBtn_, &QPushButton::clicked, this, Cmd([this] { done(Accepted); }));
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
}

void TADlgFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TADlgFrm::done(int result) {
  if (result == Accepted) {
    bool mayClose = false;
    // An error raised inside CloseQuery leaves mayClose false, so the dialog stays open.
    RunCommand([&] { mayClose = CloseQuery(); });
    if (!mayClose) return;
  }
  QDialog::done(result);
}

void TADlgFrm::showEvent(QShowEvent* event) {
  CenterOn(this, parentWidget());
  QDialog::showEvent(event);
}
