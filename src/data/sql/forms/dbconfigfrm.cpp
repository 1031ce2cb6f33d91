/*
 * The connection dialog, backed by a TDBConfiger. The constructor builds the form, installs the
 * Enter-key filter on every child and connects the controls, then FormCreate creates the configer
 * and copies its settings into the fields. The provider combo switches the notebook page. The
 * confirm button validates the port, copies the fields back, saves and accepts; a failed save is
 * shown but still accepts. ConnectionString relies on the configer that FormCreate creates.
 */
#include "data/sql/forms/dbconfigfrm.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "data/errors.h"
#include "data/programdir.h"
#include "data/prompter.h"
#include "ui/base/uiresources.h"
#include "ui_dbconfigfrm.h"

TDBConfigFrm::TDBConfigFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TDBConfigFrm>()) {
  InitUiResources();
  ui->setupUi(this);
  // A fixed frame without a caption: the dialog is a prompt of the start-up, not a window to
  // manage; Esc and "取消" close it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/dbconfig.png")));
  ui->ComboBox1->addItems(TDBConfiger::ProviderCaptions());
  // Only children that exist now get the filter; widgets added later keep the dialog's plain Enter
  // handling.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  connect(ui->ComboBox1, qOverload<int>(&QComboBox::activated), this, &TDBConfigFrm::ComboBox1Select);
  connect(ui->jetDefaultCheckBox1, &QCheckBox::toggled, this, &TDBConfigFrm::jetDefaultCheckBox1Click);
  connect(ui->jetFileButton1, &QPushButton::clicked, this, &TDBConfigFrm::jetFileButton1Click);
  connect(ui->Button1, &QPushButton::clicked, this, &TDBConfigFrm::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TDBConfigFrm::Button2Click);
  FormCreate();
}

TDBConfigFrm::~TDBConfigFrm() = default;

// configer_ is always set here, because the constructor has already run FormCreate.
QString TDBConfigFrm::ConnectionString() { return configer_->ConnectionString(); }

void TDBConfigFrm::FormCreate() {
  configer_ = std::make_unique<TDBConfiger>();
  const TDBConfiger& c = *configer_;
  ui->mssqlServerEdit1->setText(c.mssqlServer);
  ui->mssqlDbEdit1->setText(c.mssqlDb);
  ui->mssqlUserEdit1->setText(c.mssqlUser);
  ui->mssqlPwEdit1->setText(c.mssqlPw);
  ui->mssqlPortEdit1->setText(QString::number(c.mssqlPort));
  // The check box always starts unchecked, whatever was saved.
  ui->CheckBox1->setChecked(false);
  ui->jetfileEdit1->setText(c.jetfile);
  ui->jetUserEdit1->setText(c.jetUser);
  ui->jetPwEdit1->setText(c.jetPw);
  ui->edtDipUrl1->setText(c.dipUrl);
  ui->edtDipUser1->setText(c.dipUser);
  {
    // The blocker keeps setChecked from calling the slot; the explicit call below then applies the
    // state even when the value did not change, since toggled fires only on a change.
    const QSignalBlocker quiet(ui->jetDefaultCheckBox1);
    ui->jetDefaultCheckBox1->setChecked(c.defaultCon);
  }
  jetDefaultCheckBox1Click();
  // A hand-edited index outside the list shows the first provider.
  const int index = (c.providerIdx >= 0 && c.providerIdx < ui->ComboBox1->count()) ? c.providerIdx : 0;
  ui->ComboBox1->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, so the page is chosen here by hand.
  ComboBox1Select(index);
}

void TDBConfigFrm::ComboBox1Select(int index) { ui->Notebook1->setCurrentIndex(index); }

void TDBConfigFrm::jetDefaultCheckBox1Click() {
  const bool useDefault = ui->jetDefaultCheckBox1->isChecked();
  for (QWidget* field : {static_cast<QWidget*>(ui->jetfileEdit1), static_cast<QWidget*>(ui->jetUserEdit1),
                         static_cast<QWidget*>(ui->jetPwEdit1)}) {
    field->setEnabled(!useDefault);
    setFieldColour(field, useDefault);
  }
  ui->jetFileButton1->setEnabled(!useDefault);
}

// Disabled fields take the window's face colour, so the default connection visibly needs none
// of them.
void TDBConfigFrm::setFieldColour(QWidget* field, bool disabled) {
  const QPalette standard = QApplication::palette(field);
  QPalette palette = field->palette();
  // The Base colour is taken from the application palette, so switching back restores the normal
  // background.
  palette.setColor(QPalette::Base, disabled ? standard.color(QPalette::Active, QPalette::Window)
                                            : standard.color(QPalette::Active, QPalette::Base));
  field->setPalette(palette);
}

void TDBConfigFrm::jetFileButton1Click() {
  const QString current = ui->jetfileEdit1->text();
  // The file dialog opens in the folder of the current file, or in DataDir when the field is
  // empty.
  const QString dir = current.isEmpty() ? DataDir() : QFileInfo(current).absolutePath();
  const QString file = CurrentPrompter().OpenFileName(QStringLiteral("选择数据库文件"), dir,
                                                      QStringLiteral("SQLite 数据库 (*.db *.sqlite);;所有文件 (*)"));
  // A cancelled dialog returns an empty name and leaves the field as it was.
  if (!file.isEmpty()) ui->jetfileEdit1->setText(file);
}

bool TDBConfigFrm::copyFields() {
  bool isNumber = false;
  // The text is trimmed and read in base 10: "1433 " passes, while "" or "14a" fail. The port is
  // checked whichever provider is selected.
  const int port = ui->mssqlPortEdit1->text().trimmed().toInt(&isNumber, 10);
  if (!isNumber) {
    ShowInfo(QStringLiteral("端口必须是整数."));
    // On another provider's page the edit is hidden, so focus is not moved to it.
    if (ui->mssqlPortEdit1->isVisible()) ui->mssqlPortEdit1->setFocus();
    return false;
  }
  // Nothing is copied until the port is valid, so a refused confirm leaves the configer unchanged.
  TDBConfiger& c = *configer_;
  c.mssqlServer = ui->mssqlServerEdit1->text().trimmed();
  c.mssqlDb = ui->mssqlDbEdit1->text().trimmed();
  c.mssqlUser = ui->mssqlUserEdit1->text().trimmed();
  // Passwords are not trimmed, so leading and trailing blanks are kept.
  c.mssqlPw = ui->mssqlPwEdit1->text();
  c.mssqlPort = port;
  c.smartConnect = ui->CheckBox1->isChecked();
  c.jetfile = ui->jetfileEdit1->text().trimmed();
  c.jetUser = ui->jetUserEdit1->text().trimmed();
  c.jetPw = ui->jetPwEdit1->text();
  c.dipUrl = ui->edtDipUrl1->text().trimmed();
  c.dipUser = ui->edtDipUser1->text().trimmed();
  c.providerIdx = ui->ComboBox1->currentIndex();
  c.defaultCon = ui->jetDefaultCheckBox1->isChecked();
  return true;
}

void TDBConfigFrm::Button1Click() {
  try {
    if (!copyFields()) return;  // the dialog stays open; nothing was saved
    try {
      configer_->Save();
    } catch (const EError& e) {
      // cfg.ini could not be written; the new settings still hold for this run.
      ShowInfo(e.Message());
    }
    accept();
  } catch (const EAbort&) {
  } catch (const EError& e) {
    ShowInfo(e.Message());
  }
}

void TDBConfigFrm::Button2Click() { reject(); }

bool TDBConfigFrm::eventFilter(QObject* watched, QEvent* event) {
  // Enter moves to the next field; on a push button it still presses the button.
  if (event->type() == QEvent::KeyPress && !qobject_cast<QPushButton*>(watched)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad flag is masked out, so the keypad's Enter also counts, while Shift or Ctrl with
    // Enter pass through.
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      focusNextChild();
      // Consuming the event keeps the dialog's default button from seeing Enter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDBConfigFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With a main window Qt centres the dialog on it; at start-up there is none yet.
  if (!parentWidget())
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}
