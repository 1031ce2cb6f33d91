#include "ui/base/tadlgfrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"

TADlgFrm::TADlgFrm(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("ContentArea"));
  layout->addWidget(content_, 1);

  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bevel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  okBtn_ = new QPushButton(QStringLiteral("确定(&O)"), this);
  okBtn_->setObjectName(QStringLiteral("OkBtn1"));
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(QStringLiteral("取消"), this);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn1"));
  helpBtn_ = new QPushButton(QStringLiteral("帮助"), this);
  helpBtn_->setObjectName(QStringLiteral("HelpBtn1"));
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);
  buttons->addWidget(helpBtn_);
  layout->addLayout(buttons);

  connect(okBtn_, &QPushButton::clicked, this, Cmd([this] { done(Accepted); }));
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
}

void TADlgFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TADlgFrm::done(int result) {
  if (result == Accepted) {
    bool mayClose = false;
    RunCommand([&] { mayClose = CloseQuery(); });
    if (!mayClose) return;
  }
  QDialog::done(result);
}

void TADlgFrm::showEvent(QShowEvent* event) {
  CenterOn(this, parentWidget());
  QDialog::showEvent(event);
}
