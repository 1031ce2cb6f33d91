/*
 * Fills the login dialog from the operator list and the last login name kept in the config file.
 * When OK is pressed it checks the entered name and password, and on success it loads
 * CurrentOperator and remembers the name. ExecuteLogin wraps the dialog, returns whether someone
 * logged in and sets ShowPrices from the operator's rights. An event filter catches Enter in the
 * password field and turns it into a click on OK.
 */
#include "admin/forms/loginfrm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "admin/adminobjects.h"
#include "admin/operator.h"
#include "data/inifile.h"
#include "data/programdir.h"
#include "ui/base/formsupport.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_loginfrm.h"

namespace {

const QString kLoginSection = QStringLiteral("Login");
const QString kLastLoginKey = QStringLiteral("LastLoginId");

QString lastLoginId() {
  const QString last = TIniFile(ConfigFile()).ReadString(kLoginSection, kLastLoginKey);
  // A missing or empty entry falls back to "sa".
  return last.isEmpty() ? QStringLiteral("sa") : last;
}

void rememberLoginId(const QString& loginId) {
  TIniFile ini(ConfigFile());
  ini.WriteString(kLoginSection, kLastLoginKey, loginId);
  // Only a convenience for the next login: a read-only program folder must not stop this one.
  ini.UpdateFile();
}

}  // namespace

TLoginFrm::TLoginFrm(QWidget* parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TLoginFrm>()) {
  setObjectName(QStringLiteral("LoginFrm"));
  setWindowTitle(QStringLiteral("登陆"));
  ui->setupUi(ContentArea());
  UseCloseButtonOnly(this);  // closing cancels the login
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/mochuan.png"))
                            .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  ui->edtPassword1->installEventFilter(this);
  FormCreate();
}

TLoginFrm::~TLoginFrm() = default;

void TLoginFrm::FormCreate() {
  TOperatorSet operators;
  const QString names = operators.JoinValues(operators.LoginIdFld(), QStringLiteral("\r\n"));
  // Login names arrive joined by CR LF and are split back; an empty join adds no blank item.
  if (!names.isEmpty()) ui->edtLoginId1->addItems(names.split(QStringLiteral("\r\n")));
  const QString last = lastLoginId();
  const int index = ui->edtLoginId1->findText(last, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // An exact, case-sensitive match selects the list entry. Otherwise the remembered name is typed
  // into the editable box, for example a name that no operator holds any more.
  if (index >= 0)
    ui->edtLoginId1->setCurrentIndex(index);
  else
    ui->edtLoginId1->setEditText(last);
  // The name is already filled in, so typing starts in the password field.
  ui->edtPassword1->setFocus();
}

bool TLoginFrm::CloseQuery() {
  TOperator candidate;
  // A local candidate is checked, so a failed attempt leaves CurrentOperator untouched. An empty
  // LoginId after Load is treated as an unknown name.
  candidate.Load(ui->edtLoginId1->currentText());
  if (candidate.LoginId().isEmpty() || !candidate.Authenticate(ui->edtPassword1->text())) {
    // No message: a wrong name and a wrong password look alike.
    ui->edtPassword1->setFocus();
    ui->edtPassword1->selectAll();
    return false;
  }
  // CurrentOperator is loaded by the stored login name of the matched operator rather than by the
  // raw text typed.
  CurrentOperator->Load(candidate.LoginId());
  rememberLoginId(candidate.LoginId());
  return true;
}

bool TLoginFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->edtPassword1 && event->type() == QEvent::KeyPress &&
      edtPassword1KeyDown(static_cast<QKeyEvent*>(event)))
    return true;
  return TADlgFrm::eventFilter(watched, event);
}

// Enter in the password field presses OK (and only once: the key goes no further).
bool TLoginFrm::edtPassword1KeyDown(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  OkBtn()->click();
  return true;
}

void TLoginFrm::showEvent(QShowEvent* event) {
  TADlgFrm::showEvent(event);
  CenterOn(this, nullptr);  // the screen, even over a visible main window
}

bool ExecuteLogin() {
  InitAdminObjects();
  TLoginFrm dialog(MainWindow());
  if (RunModal(&dialog) != QDialog::Accepted) return false;
  // Recomputed on every successful login, so logging in again as another operator replaces the
  // previous value.
  ShowPrices = CurrentOperator->HasRight(Right::SeePrices);
  return true;
}
