/*
 * Builds the Close and Help frame for information windows. There is nothing to accept, so Close
 * and Escape both reject. Each time the window is shown it is centred on the main window.
 */
#include "ui/base/tainfodlgfrm.h"

#include <QPushButton>

#include "ui/base/command.h"
#include "ui/base/formsupport.h"
#include "ui/base/help.h"
#include "ui/base/windowplacement.h"

TAInfoDlgFrm::TAInfoDlgFrm(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  closeBtn_ = NewDialogButton(this, QStringLiteral("关闭"), QStringLiteral("CloseBtn1"));
  helpBtn_ = NewDialogButton(this, QStringLiteral("帮助"), QStringLiteral("HelpBtn1"));
  content_ = BuildDialogFrame(this, {closeBtn_, helpBtn_});

  connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpBtn_, &QPushButton::clicked, this, Cmd([this] { ShowHelp(); }));
  InstallHelpKey(this, [this] { ShowHelp(); });
}

void TAInfoDlgFrm::ShowHelp(const QString& topic) { ShowHelpFor(this, topic); }

void TAInfoDlgFrm::showEvent(QShowEvent* event) {
  // When the main window is missing or hidden, CenterOn centres on the screen instead.
  CenterOn(this, MainWindow());
  QDialog::showEvent(event);
}
