/*
 * A dialog for the backup plan, plus a backup or restore made at once. The radio buttons sit in a
 * button group whose ids are the TBackupType values, so TypeId and SetTypeId map directly to and
 * from the plan row. ShowBackupDialog loads the plan, runs the dialog and saves on OK. The backup
 * and restore buttons call BackupTo and RestoreFrom under a TBackupProgress window and report
 * success or the EError text in a plain box. RunAutoBackup runs the exit-time backup the same way,
 * with no parent window.
 */
#include "maintenance/forms/frmbackup.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "data/errors.h"
#include "data/prompter.h"
#include "data/sql/database.h"
#include "maintenance/backupplan.h"
#include "maintenance/forms/backupprogress.h"
#include "maintenance/forms/dirpickerfrm.h"
#include "ui/base/command.h"
#include "ui/base/runmodal.h"
#include "ui/base/windowplacement.h"
#include "ui_frmbackup.h"

namespace {

const QString kFilter = QStringLiteral("备份文件 (*.bak);;所有文件 (*)");

// The dialog's own messages are plain boxes with exactly their texts.
int plainMessage(Prompter::Icon icon, const QString& text, int buttons = Prompter::Ok) {
  return CurrentPrompter().Message(icon, QCoreApplication::applicationName(), text, buttons);
}

QString directoryNote() {
  // The note is chosen from the engine connected when the dialog is built.
  if (Database->IsSqlServer())
    return QStringLiteral("注意：备份文件由本机的 pg_dump 写入本机的这个目录, 不在数据库服务器上.");
  return QStringLiteral("注意：这里指的是数据库所在机器的目录.");
}

}  // namespace

TFrmBackup::TFrmBackup(QWidget* parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TFrmBackup>()) {
  setObjectName(QStringLiteral("FrmBackup"));
  setWindowTitle(QStringLiteral("备份设置与恢复"));
  ui->setupUi(ContentArea());
  ui->Image1->setPixmap(QPixmap(QStringLiteral(":/images/menu_backup.png")).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  radioGroup1_ = new QButtonGroup(this);
  radioGroup1_->addButton(ui->RadioButton0, NoBackup);
  radioGroup1_->addButton(ui->RadioButton1, BackupAtEveryExit);
  radioGroup1_->addButton(ui->RadioButton2, BackupOnMondays);
  radioGroup1_->addButton(ui->RadioButton3, BackupOnFirstOfMonth);
  ui->lblNote1->setText(directoryNote());
  connect(ui->Button1, &QPushButton::clicked, this, Cmd([this] { Button1Click(); }));
  connect(ui->Button2, &QPushButton::clicked, this, Cmd([this] { Button2Click(); }));
  connect(ui->Button3, &QPushButton::clicked, this, Cmd([this] { Button3Click(); }));
  // Starts on NoBackup; ShowBackupDialog then sets the plan's values.
  SetTypeId(NoBackup);
}

TFrmBackup::~TFrmBackup() = default;

// checkedId is -1 when no button is checked; qMax turns that into NoBackup (0).
int TFrmBackup::TypeId() const { return qMax(0, radioGroup1_->checkedId()); }

void TFrmBackup::SetTypeId(int typeId) {
  QAbstractButton* b = radioGroup1_->button(typeId);
  (b ? b : ui->RadioButton0)->setChecked(true);
}

QString TFrmBackup::BackDir() const { return ui->edtBackDir1->text(); }
void TFrmBackup::SetBackDir(const QString& dir) { ui->edtBackDir1->setText(dir); }

QString TFrmBackup::startDir() const {
  const QString dir = NormalizedBackDir(BackDir());
  // An empty directory gives an empty start, which leaves the file dialog at its own default;
  // otherwise cleanPath drops the trailing "/", e.g. "/srv/bak/" gives "/srv/bak".
  return dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

void TFrmBackup::Button2Click() { SetBackDir(PickDirectory(this, BackDir())); }

void TFrmBackup::Button3Click() {
  const QString file = CurrentPrompter().SaveFileNameNoReplaceQuestion(QStringLiteral("备份"), startDir(), kFilter,
                                                                        QStringLiteral("bak"));
  if (file.isEmpty()) return;
  try {
    // The progress object lives only inside the try, so its window is destroyed before any message
    // box appears.
    TBackupProgress progress(this, QStringLiteral("正在备份, 请稍候..."));
    BackupTo(file, progress.Callback());
  } catch (const EError& e) {
    plainMessage(Prompter::Icon::Information, QStringLiteral("\r\n") + e.Message());
    return;
  }
  plainMessage(Prompter::Icon::Information, QStringLiteral("\r\n备份操作执行成功!"));
}

void TFrmBackup::Button1Click() {
  const QString file = CurrentPrompter().OpenFileName(QStringLiteral("恢复"), startDir(), kFilter);
  if (file.isEmpty()) return;
  // A restore asks for confirmation first; a backup does not.
  if (plainMessage(Prompter::Icon::Warning, QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"),
                   Prompter::Ok | Prompter::Cancel) != Prompter::Ok)
    return;
  try {
    TBackupProgress progress(this, QStringLiteral("正在恢复, 请稍候..."));
    RestoreFrom(file, progress.Callback());
  } catch (const EError& e) {
    plainMessage(Prompter::Icon::Information, QStringLiteral("\r\n") + e.Message());
    return;
  }
  plainMessage(Prompter::Icon::Information, QStringLiteral("\r\n恢复操作执行成功!"));
}

void ShowBackupDialog() {
  TFrmBackup dialog(MainWindow());
  const TBackupPlan plan = ReadBackupPlan();
  dialog.SetTypeId(plan.TypeId);
  dialog.SetBackDir(plan.BackDir);
  // Loops so that a failed save shows its message and reopens the dialog with the operator's
  // entries kept; leaving without OK ends without saving.
  for (;;) {
    if (RunModal(&dialog) != QDialog::Accepted) return;
    try {
      SaveBackupPlan(dialog.TypeId(), dialog.BackDir());
      return;
    } catch (const EError& e) {
      ShowInfo(e.Message());
    }
  }
}

void RunAutoBackup() {
  try {
    TBackupProgress progress(nullptr, QStringLiteral("正在自动备份数据库, 请稍候..."));
    AutoBackup(QDate::currentDate(), progress.Callback());
  } catch (const EError& e) {
    // The failure is shown and not rethrown, so the caller's close handler carries on.
    ShowInfo(e.Message());
  }
}
