#include "ui/base/tainfodlgfrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"

TAInfoDlgFrm::TAInfoDlgFrm(QWidget* parent) : QDialog(parent) {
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
  closeBtn_ = new QPushButton(QStringLiteral("关闭"), this);
  closeBtn_->setObjectName(QStringLiteral("CloseBtn1"));
  helpBtn_ = new QPushButton(QStringLiteral("帮助"), this);
  helpBtn_->setObjectName(QStringLiteral("HelpBtn1"));
  buttons->addWidget(closeBtn_);
  buttons->addWidget(helpBtn_);
  layout->addLayout(buttons);

  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
}

void TAInfoDlgFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TAInfoDlgFrm::showEvent(QShowEvent* event) {
  CenterOn(this, MainWindow());
  QDialog::showEvent(event);
}
