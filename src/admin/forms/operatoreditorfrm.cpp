/*
 * Fills and reads back the operator dialog's fields and its list of rights. Each right is a
 * checkable list item that carries its number in Qt::UserRole. Rights turns the ticked numbers
 * into text with RightsText, and SetRights ticks items by RightsContain, so every AddRight call
 * must come before SetRights. CloseQuery demands a login name and two matching password entries.
 * The login field is locked and shown in the dialog's face colour once a non-empty name is set.
 */
#include "admin/forms/operatoreditorfrm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "admin/rights.h"
#include "data/prompter.h"
#include "ui_operatoreditorfrm.h"

TOperatorEditorFrm::TOperatorEditorFrm(QWidget* parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TOperatorEditorFrm>()) {
  setObjectName(QStringLiteral("OperatorEditorFrm"));
  setWindowTitle(QStringLiteral("操作员属性"));
  ui->setupUi(ContentArea());
  // A double-click anywhere on the item toggles its tick, in addition to clicking the check box
  // itself.
  connect(ui->CheckListBox1, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { CheckListBox1DblClick(item); });
}

TOperatorEditorFrm::~TOperatorEditorFrm() = default;

void TOperatorEditorFrm::AddRight(const QString& caption, int n) {
  // Passing the list as parent adds the item and hands it over to the list. Items stay in the
  // order they were added, which is the order Rights reports.
  auto* item = new QListWidgetItem(caption, ui->CheckListBox1);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(Qt::UserRole, n);
}

void TOperatorEditorFrm::Clear() {
  for (QLineEdit* edit : {ui->edtUserId1, ui->edtName1, ui->edtContact1, ui->edtNote1, ui->edtPassword1,
                          ui->edtPassword2})
    edit->clear();
  // Rights are unticked rather than removed, so the list built with AddRight is reused for the
  // next operator.
  for (int i = 0; i < ui->CheckListBox1->count(); ++i) ui->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  // Unlocking also clears the "leave empty" hint from the password fields.
  setLoginLocked(false);
  ui->edtUserId1->setFocus();
}

QString TOperatorEditorFrm::LoginId() const { return ui->edtUserId1->text(); }

void TOperatorEditorFrm::SetLoginId(const QString& loginId) {
  ui->edtUserId1->setText(loginId);
  // An empty name leaves the lock as it was; only Clear unlocks the field.
  if (!loginId.isEmpty()) setLoginLocked(true);
}

QString TOperatorEditorFrm::Name() const { return ui->edtName1->text(); }
void TOperatorEditorFrm::SetName(const QString& v) { ui->edtName1->setText(v); }
QString TOperatorEditorFrm::Contact() const { return ui->edtContact1->text(); }
void TOperatorEditorFrm::SetContact(const QString& v) { ui->edtContact1->setText(v); }
QString TOperatorEditorFrm::Note() const { return ui->edtNote1->text(); }
void TOperatorEditorFrm::SetNote(const QString& v) { ui->edtNote1->setText(v); }
QString TOperatorEditorFrm::Password() const { return ui->edtPassword1->text(); }

void TOperatorEditorFrm::SetPassword(const QString& v) {
  ui->edtPassword1->setText(v);
  // Both fields get the value, so CloseQuery's comparison passes unless the user changes one of
  // them.
  ui->edtPassword2->setText(v);
}

QString TOperatorEditorFrm::Rights() const {
  QList<int> ticked;
  for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = ui->CheckListBox1->item(i);
    // Numbers are collected in list order, not sorted: ticking the items for 3 and then 1 passes
    // [3, 1] to RightsText.
    if (item->checkState() == Qt::Checked) ticked << item->data(Qt::UserRole).toInt();
  }
  return RightsText(ticked);
}

void TOperatorEditorFrm::SetRights(const QString& rights) {
  for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
    QListWidgetItem* item = ui->CheckListBox1->item(i);
    // Every item is set, so any right missing from the text ends up unticked.
    item->setCheckState(RightsContain(rights, item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
}

bool TOperatorEditorFrm::CloseQuery() {
  if (ui->edtUserId1->text().isEmpty()) {
    ShowInfo(QStringLiteral("必须填写登陆名."));
    ui->edtUserId1->setFocus();
    return false;
  }
  if (ui->edtPassword1->text() != ui->edtPassword2->text()) {
    ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
    // After a mismatch both fields are cleared, so the password has to be typed twice again.
    ui->edtPassword1->clear();
    ui->edtPassword2->clear();
    ui->edtPassword1->setFocus();
    return false;
  }
  return true;
}

void TOperatorEditorFrm::CheckListBox1DblClick(QListWidgetItem* item) {
  if (item) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// A locked login field takes the dialog's face colour, so it visibly cannot be changed.
void TOperatorEditorFrm::setLoginLocked(bool locked) {
  QLineEdit* field = ui->edtUserId1;
  field->setEnabled(!locked);
  // QApplication::palette(field) gives this widget class's standard palette, so unlocking restores
  // the normal base colour even after an earlier lock changed it.
  const QPalette standard = QApplication::palette(field);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, standard.color(QPalette::Active, locked ? QPalette::Window : QPalette::Base));
  field->setPalette(palette);
  // Editing an existing operator: empty password fields keep the stored password.
  const QString hint = locked ? QStringLiteral("不更改请留空") : QString();
  ui->edtPassword1->setPlaceholderText(hint);
  ui->edtPassword2->setPlaceholderText(hint);
}
