/*
 * A dialog that asks for the clearing scope. When it closes, it requires a choice and a delete
 * confirmation, then runs ClearData with that scope.
 */
#include "maintenance/forms/cleardatafrm.h"

#include <QStyle>

#include "data/prompter.h"
#include "maintenance/cleardata.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_cleardatafrm.h"

TClearDataFrm::TClearDataFrm(QWidget* parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TClearDataFrm>()) {
  setObjectName(QStringLiteral("ClearDataFrm"));
  setWindowTitle(QStringLiteral("数据清理"));
  ui->setupUi(ContentArea());
  ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
  // Neither scope is chosen for the operator.
  ui->RadioButton1->setChecked(false);
  ui->RadioButton2->setChecked(false);
}

TClearDataFrm::~TClearDataFrm() = default;

bool TClearDataFrm::CloseQuery() {
  // Returning false keeps the dialog open, so the operator can still pick a scope or cancel.
  if (!ui->RadioButton1->isChecked() && !ui->RadioButton2->isChecked()) {
    ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
    return false;
  }
  // Declining the confirmation also keeps the dialog open and deletes nothing.
  if (!ConfirmDelete(QStringLiteral("所选中的数据"))) return false;
  // The second radio button selects the All scope and the first selects Business; an EError from
  // ClearData leaves CloseQuery by exception.
  ClearData(ui->RadioButton2->isChecked() ? TClearScope::All : TClearScope::Business);
  return true;
}

void ShowClearData() {
  TClearDataFrm dialog(MainWindow());
  RunModal(&dialog);
}
