// The windows of backup and restore and of data initialisation: what they show, what their
// buttons write, their messages, and the main menu entries that open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

#include "app/mainfrm.h"
#include "data/programdir.h"
#include "maintenance/backupplan.h"
#include "maintenance/forms/backupprogress.h"
#include "maintenance/forms/cleardatafrm.h"
#include "maintenance/forms/dirpickerfrm.h"
#include "maintenance/forms/frmbackup.h"
#include "maintenancefixture.h"
#include "support/productinfo.h"
#include "testsupport/modalscript.h"
#include "testsupport/shots.h"

namespace {

// Each test runs with the program path set to a "mochuan" folder inside the test directory,
// business data loaded and an empty record of shown messages.
class MaintenanceUiTest : public MaintenanceDbTest {
protected:
  void SetUp() override {
    MaintenanceDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetProgramPathForTests(dir->filePath(QStringLiteral("mochuan")));
    insertBusinessData();
    prompter.shown.clear();
  }
  void TearDown() override {
    // SeenHook is static and the tests' hooks capture locals by reference, so it is cleared before
    // those locals go away.
    TBackupProgress::SeenHook = nullptr;
    SetProgramPathForTests(QString());
    MaintenanceDbTest::TearDown();
  }
  template <typename W>
  static W* child(QWidget* parent, const char* name) {
    return ChildNamed<W>(parent, name);
  }
  // Clicks the dialog's own OkBtn1 and returns its result; this stays Rejected when the click
  // handler keeps the dialog open, as it does on a missing scope.
  static int pressOk(QDialog* dlg) {
    dlg->findChild<QPushButton*>(QStringLiteral("OkBtn1"), Qt::FindDirectChildrenOnly)->click();
    return dlg->result();
  }
  // Shots are taken only when MOCHUAN_SHOTS_DIR is set; the window is shown before it is kept.
  static void shot(QWidget* window, const QString& name) {
    if (qEnvironmentVariable("MOCHUAN_SHOTS_DIR").isEmpty()) return;
    window->show();
    KeepShot(window, name);
  }
  // The texts of the plain boxes shown, exactly as shown.
  QStringList plainTexts() const {
    QStringList out;
    for (const auto& s : prompter.shown) out << s.text;
    return out;
  }
};

// TypeId 2 is shown by RadioButton2, the Monday plan. The field shows the stored text as it is,
// backslash included; normalisation happens only when the plan is saved.
TEST_P(MaintenanceUiTest, TheBackupDialogShowsThePlanAndOkStoresItWithItsSlash) {
  Database->Execute(QStringLiteral("update backup set TypeId=2, BackDir='/srv/old\\'"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("备份设置与恢复"));
    EXPECT_TRUE(child<QRadioButton>(dlg, "RadioButton2")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dlg, "RadioButton2")->text(), QStringLiteral("每周星期一备份"));
    EXPECT_EQ(child<QLineEdit>(dlg, "edtBackDir1")->text(), QStringLiteral("/srv/old\\"));
    const QString note = child<QLabel>(dlg, "lblNote1")->text();
    // The note mentions pg_dump under PostgreSQL and only there.
    EXPECT_EQ(note.contains(QStringLiteral("pg_dump")), IsPostgres()) << note.toStdString();
    shot(dlg, IsPostgres() ? QStringLiteral("backup_dialog_pg") : QStringLiteral("backup_dialog"));
    child<QRadioButton>(dlg, "RadioButton3")->setChecked(true);
    child<QLineEdit>(dlg, "edtBackDir1")->setText(QStringLiteral("/srv/bk"));
    return QDialog::Rejected;  // cancelled: nothing stored
  });
  ShowBackupDialog();
  // The choice made in the cancelled dialog is not saved, so the plan is still the Monday one.
  EXPECT_EQ(ReadBackupPlan().TypeId, BackupOnMondays);
  script.Then([&](QDialog* dlg) {
    child<QRadioButton>(dlg, "RadioButton3")->setChecked(true);
    child<QLineEdit>(dlg, "edtBackDir1")->setText(QStringLiteral("/srv/bk"));
    return pressOk(dlg);
  });
  ShowBackupDialog();
  EXPECT_EQ(ReadBackupPlan().TypeId, BackupOnFirstOfMonth);
  // OK saves the First-of-month plan, and the typed "/srv/bk" is stored as "/srv/bk/".
  EXPECT_EQ(ReadBackupPlan().BackDir, QStringLiteral("/srv/bk/"));
  EXPECT_TRUE(script.Done());

  // The row cannot be written: the database's message, and the dialog shows again as it was left.
  script.Then([&](QDialog* dlg) {
    child<QRadioButton>(dlg, "RadioButton1")->setChecked(true);
    // The failure is set inside the step, so the first statement of the save fails and not any
    // statement before it.
    Database->FailStatementAt(1);
    return pressOk(dlg);
  });
  // The second step is the same dialog opened again, still showing RadioButton1 as it was left.
  script.Then([&](QDialog* dlg) {
    EXPECT_TRUE(child<QRadioButton>(dlg, "RadioButton1")->isChecked());
    return QDialog::Rejected;
  });
  prompter.shown.clear();
  ShowBackupDialog();
  EXPECT_TRUE(script.Done());
  // Exactly one message is shown, starting with the injected fault text, and the saved plan is
  // unchanged.
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.LastText().startsWith(Database->InjectedFaultText())) << prompter.LastText().toStdString();
  EXPECT_EQ(ReadBackupPlan().TypeId, BackupOnFirstOfMonth);
}

TEST_P(MaintenanceUiTest, BackUpNowAndRestoreWithTheirMessagesAndProgress) {
  const QString file = path(QStringLiteral("hand.bak"));
  int progressSeen = 0;
  // Counts progress windows; the first one must already be visible when the hook sees it.
  TBackupProgress::SeenHook = [&](QProgressDialog* window) {
    if (progressSeen++ == 0) {
      EXPECT_TRUE(window->isVisible());
      KeepShot(window, QStringLiteral("backup_progress"));
    }
  };
  TFrmBackup dialog;
  dialog.SetBackDir(dir->path());
  // The queued name is the answer the file dialog gives when Button3 asks where to write the
  // backup.
  prompter.files.enqueue(file);
  child<QPushButton>(&dialog, "Button3")->click();
  EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("\r\n备份操作执行成功!")});
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_GT(progressSeen, 0);

  prompter.shown.clear();
  // The "nowhere" folder does not exist, so the copy fails and its message is the only one shown.
  prompter.files.enqueue(path(QStringLiteral("nowhere/x.bak")));
  child<QPushButton>(&dialog, "Button3")->click();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("\r\n备份时,复制文件失败,请检查备份路径是否正确")))
      << prompter.shown[0].text.toStdString();

  // Stock of material 1 goes from 70, the amount held in the backup, to 120.
  addReceipt(1, 50);
  // Cancelled at the question: nothing restored.
  prompter.shown.clear();
  prompter.files.enqueue(file);
  // Cancelling the warning question leaves the stock at 120.
  prompter.answers.enqueue(Prompter::Cancel);
  child<QPushButton>(&dialog, "Button1")->click();
  EXPECT_EQ(plainTexts(), QStringList{QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t")});
  EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Warning);
  EXPECT_DOUBLE_EQ(stock(1), 120);

  prompter.shown.clear();
  prompter.files.enqueue(file);
  // With no answer queued, the question is passed and the restore runs, taking the stock back to
  // 70.
  child<QPushButton>(&dialog, "Button1")->click();
  EXPECT_EQ(plainTexts(), (QStringList{QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"), QStringLiteral("\r\n恢复操作执行成功!")}));
  EXPECT_DOUBLE_EQ(stock(1), 70);

  prompter.shown.clear();
  const QString text = path(QStringLiteral("notes.bak"));
  // A text file of "hello": the question is asked first, then the second message says the file is
  // not a backup, and the stock stays at 70.
  writeFile(text, "hello");
  prompter.files.enqueue(text);
  child<QPushButton>(&dialog, "Button1")->click();
  ASSERT_EQ(prompter.shown.size(), 2);
  EXPECT_TRUE(prompter.shown[1].text.startsWith(QStringLiteral("\r\n") + NotABackupText())) << prompter.shown[1].text.toStdString();
  EXPECT_DOUBLE_EQ(stock(1), 70);
}

TEST_P(MaintenanceUiTest, TheDirectoryPickerOpensOnTheGivenFolderAndOkTakesTheChosenOne) {
  const QString folder = path(QStringLiteral("bk"));
  QDir().mkpath(folder);
  TFrmBackup dialog;
  dialog.SetBackDir(folder);
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("选择目录"));
    EXPECT_EQ(child<QLabel>(dlg, "Label1")->text(), QStringLiteral("请选择备份目录"));
    // The picker opens on the folder given by SetBackDir, shown with a trailing slash.
    EXPECT_EQ(child<QLabel>(dlg, "lblDir1")->text(), folder + QLatin1Char('/'));
    shot(dlg, QStringLiteral("dirpicker"));
    // Choosing the test directory and pressing OK puts it, with a trailing slash, into the backup
    // directory field.
    static_cast<TDirPickerFrm*>(dlg)->SetPath(dir->path());
    return pressOk(dlg);
  });
  script.Then([&](QDialog* dlg) {
    static_cast<TDirPickerFrm*>(dlg)->SetPath(folder);
    return QDialog::Rejected;  // cancelled: the field keeps its text
  });
  child<QPushButton>(&dialog, "Button2")->click();
  // The second picker is cancelled after moving to another folder, so the field keeps the first
  // choice.
  EXPECT_EQ(dialog.BackDir(), dir->path() + QLatin1Char('/'));
  child<QPushButton>(&dialog, "Button2")->click();
  EXPECT_EQ(dialog.BackDir(), dir->path() + QLatin1Char('/'));
  // A folder that does not exist leaves the picker where it starts, without a message.
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(child<QLabel>(dlg, "lblDir1")->text(), QDir::homePath() + QLatin1Char('/'));
    return QDialog::Rejected;
  });
  const QString gone = path(QStringLiteral("gone"));
  // A missing folder opens the picker on the home directory, and cancelling returns the given path
  // unchanged; no message is shown.
  EXPECT_EQ(PickDirectory(nullptr, gone), gone);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(MaintenanceUiTest, ClearingDataAsksForAScopeAndAConfirmation) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("数据清理"));
    EXPECT_FALSE(child<QRadioButton>(dlg, "RadioButton1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dlg, "RadioButton2")->isChecked());
    shot(dlg, QStringLiteral("cleardata"));
    // With neither scope checked, OK shows the message and the dialog is not accepted.
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);  // no scope: the message, the dialog stays
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("必须选择要清除的数据范围!")});
    child<QRadioButton>(dlg, "RadioButton1")->setChecked(true);
    prompter.answers.enqueue(Prompter::Cancel);
    // Cancelling the confirmation keeps the dialog open and deletes nothing: the one receipt is
    // still there.
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);  // not confirmed: stays, nothing deleted
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r您确定要删除 所选中的数据 吗?\t\t"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin")), 1);
    // The third press has no answer queued and goes ahead with the business scope: documents are
    // gone, all 3 materials remain and their stock is 0.
    return pressOk(dlg);
  });
  ShowClearData();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 3);
  EXPECT_DOUBLE_EQ(stock(1), 0);

  // A failure: reported, the dialog stays open, nothing deleted.
  script.Then([&](QDialog* dlg) {
    child<QRadioButton>(dlg, "RadioButton2")->setChecked(true);
    // The ninth statement of the All scope is the delete from products; the message is the fault
    // text, CRLF, then the failed statement, and the rollback keeps all 3 materials.
    Database->FailStatementAt(9);
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);
    EXPECT_EQ(prompter.LastText(), Database->InjectedFaultText() + QStringLiteral("\r\ndelete from products"));
    return QDialog::Rejected;
  });
  ShowClearData();
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 3);
}

TEST_P(MaintenanceUiTest, TheAutomaticBackupAtExitShowsItsProgressOnlyWhenItRuns) {
  int windows = 0;
  TBackupProgress::SeenHook = [&](QProgressDialog*) { ++windows; };
  SaveBackupPlan(NoBackup, dir->path());
  // Under NoBackup, RunAutoBackup opens no progress window.
  RunAutoBackup();
  EXPECT_EQ(windows, 0);
  SaveBackupPlan(BackupAtEveryExit, dir->path());
  RunAutoBackup();
  EXPECT_GT(windows, 0);
  // Under the every-exit plan, the file named after today's date is written and no message is
  // shown.
  EXPECT_TRUE(QFileInfo::exists(AutoBackupFileName(dir->path(), QDate::currentDate())));
  EXPECT_TRUE(prompter.shown.isEmpty());
  SaveBackupPlan(BackupAtEveryExit, QString());  // no directory: said with the information box
  // An empty directory is reported in the information box and does not throw out of RunAutoBackup.
  RunAutoBackup();
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("没有设置备份目录"))) << prompter.LastText().toStdString();
}

TEST_P(MaintenanceUiTest, TheFileMenuOpensBothWindows) {
  SetProductStrings();
  TmainFrm frm;
  ModalScript script;
  // Both steps reject their dialog; script.Shown records each dialog's object name in the order
  // the menu opened them.
  script.Then([](QDialog*) { return QDialog::Rejected; }).Then([](QDialog*) { return QDialog::Rejected; });
  EXPECT_TRUE(frm.RunMenuCommand(QStringLiteral("备份设置与恢复")));
  EXPECT_TRUE(frm.RunMenuCommand(QStringLiteral("初始化数据...")));
  EXPECT_EQ(script.Shown, (QStringList{QStringLiteral("FrmBackup"), QStringLiteral("ClearDataFrm")}));
  AutoBackupHook = nullptr;
}

INSTANTIATE_DB_TEST(MaintenanceUiTest);

}  // namespace
