/*
 * Builds the first-start dialog that asks which kind of database to create. The constructor lays
 * out a note, two radio buttons with the demonstration choice checked and focused, a label showing
 * the data folder from DataDir() in native separators, and OK/Cancel buttons wired to accept and
 * reject. After the dialog closes, the caller reads the choice through Kind().
 */
#include "app/forms/newdatabasefrm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/programdir.h"

TNewDatabaseFrm::TNewDatabaseFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewDatabaseFrm"));
  setWindowTitle(QStringLiteral("墨川生产管理系统"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(QStringLiteral("欢迎使用墨川生产管理系统.\n本机还没有您的数据库,请选择要创建的数据库:"), this);
  layout->addWidget(note);
  demo_ = new QRadioButton(QStringLiteral("演示数据库(含示例物料、产品、投产单和单据,用于熟悉本系统)"), this);
  demo_->setObjectName(QStringLiteral("rbDemo"));
  empty_ = new QRadioButton(QStringLiteral("空数据库(正式使用,只有系统管理员 sa)"), this);
  empty_->setObjectName(QStringLiteral("rbEmpty"));
  // Both buttons have the same parent and are auto-exclusive, so checking one unchecks the other;
  // the demonstration database is preselected.
  demo_->setChecked(true);
  layout->addWidget(demo_);
  layout->addWidget(empty_);
  auto* place = new QLabel(QStringLiteral("数据库和设置文件保存在: %1\n取消则不创建,可在随后的连接设置中连接数据库服务器.")
                               .arg(QDir::toNativeSeparators(DataDir())),
                           this);
  place->setObjectName(QStringLiteral("lblPlace"));
  // The path can be selected with the mouse, so the operator can copy the folder name.
  place->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(place);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOk"));
  // As the default button, OK takes Enter, which accepts the preselected demonstration choice.
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  demo_->setFocus();
}

TNewDatabaseKind TNewDatabaseFrm::Kind() const {
  // Empty is returned only when that button is checked; every other state gives Demo.
  return empty_->isChecked() ? TNewDatabaseKind::Empty : TNewDatabaseKind::Demo;
}
