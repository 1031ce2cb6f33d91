// The login window: its list of names and remembered name, and its close query (a wrong login
// keeps it open without a word; a right one loads CurrentOperator and remembers the name).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include "admin/forms/loginfrm.h"
#include "admin/operator.h"
#include "admin/passwordhash.h"
#include "adminuifixture.h"
#include "data/inifile.h"

namespace {

class LoginFrmTest : public AdminUiTest {
protected:
  // Two operators with different rights: the first holds right 4 only, the second rights 2 and 15.
  // The ShowPrices checks below depend on right 15.
  void SetUp() override {
    AdminUiTest::SetUp();
    // If the base setup skipped the test or failed, the inserts would run without a usable
    // database.
    if (IsSkipped() || HasFatalFailure()) return;
    TOperatorSet operators;
    operators.Insert(QStringLiteral("计划员"), QStringLiteral("1234"), QStringLiteral(",4,"), {}, {}, {});
    operators.Insert(QStringLiteral("仓管员"), QStringLiteral("abc"), QStringLiteral(",2,,15,"), {}, {}, {});
  }
  // These helpers find the dialog's widgets by their object names.
  static QComboBox* loginId(QDialog* dlg) { return child<QComboBox>(dlg, "edtLoginId1"); }
  static QLineEdit* password(QDialog* dlg) { return child<QLineEdit>(dlg, "edtPassword1"); }
  static void enter(QDialog* dlg, const QString& name, const QString& pw) {
    loginId(dlg)->setEditText(name);
    password(dlg)->setText(pw);
  }
  // lastLoginId reads the name the dialog remembers in the config file's Login section.
  static QString lastLoginId() {
    return TIniFile(ConfigFile()).ReadString(QStringLiteral("Login"), QStringLiteral("LastLoginId"));
  }
  // writeLastLoginId stores a name and asserts that the file write succeeded, because the next
  // dialog's preselection relies on that file.
  static void writeLastLoginId(const QString& name) {
    TIniFile ini(ConfigFile());
    ini.WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"), name);
    ASSERT_TRUE(ini.UpdateFile());
  }
};

TEST_P(LoginFrmTest, ListsTheOperatorsButSaAndPreselectsTheLastName) {
  {
    TLoginFrm dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("LoginFrm"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("登陆"));
    QStringList items;
    // The combo box's entries are collected. "sa" must not be among them, although it can still be
    // the edit text.
    for (int i = 0; i < loginId(&dlg)->count(); ++i) items << loginId(&dlg)->itemText(i);
    QStringList expected = {QStringLiteral("仓管员"), QStringLiteral("计划员")};
    std::sort(expected.begin(), expected.end());  // in the order of the login names
    EXPECT_EQ(items, expected);
    EXPECT_EQ(loginId(&dlg)->currentText(), QStringLiteral("sa"));  // no cfg.ini yet
    shot(&dlg, QStringLiteral("login"));
  }
  writeLastLoginId(QStringLiteral("计划员"));
  {
    TLoginFrm dlg;
    EXPECT_EQ(loginId(&dlg)->currentText(), QStringLiteral("计划员"));
    // The remembered name is also selected as a list entry, not only typed into the edit text.
    EXPECT_EQ(loginId(&dlg)->itemText(loginId(&dlg)->currentIndex()), QStringLiteral("计划员"));
  }
  writeLastLoginId(QStringLiteral("已删除"));  // an operator deleted since: the text stays
  {
    TLoginFrm dlg;
    // A name missing from the list stays as plain edit text and matches no entry.
    EXPECT_EQ(loginId(&dlg)->currentText(), QStringLiteral("已删除"));
  }
}

// Answered with its buttons or closed (a cancel): no minimise or maximise, no resizing, and a
// window manager that minimises it anyway gets it straight back.
TEST_P(LoginFrmTest, TheTitleBarHoldsTheCloseButtonOnly) {
  TLoginFrm dlg;
  dlg.show();
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  dlg.setWindowState(Qt::WindowMinimized);
  // processEvents lets the dialog react to the minimise before the check.
  QApplication::processEvents();
  EXPECT_FALSE(dlg.isMinimized());
  dlg.close();
  // Closing the window counts as a rejection.
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_P(LoginFrmTest, AWrongLoginStaysOpenSilentlyAndARightOneLogsIn) {
  ModalScript script;
  // Each step runs while ExecuteLogin's modal dialog is open, and the step's return value ends
  // that dialog.
  script.Then([&](QDialog* dlg) {
    const struct {
      const char* name;
      const char* pw;
    } wrong[] = {{"仓管员", "ABC"}, {"仓管员", ""}, {"nobody", "abc"}, {"", ""}, {"sa", "abc"}};
    for (const auto& w : wrong) {
      enter(dlg, QString::fromUtf8(w.name), QString::fromUtf8(w.pw));
      // A refused login leaves the dialog open, so pressOk reports Rejected.
      EXPECT_EQ(pressOk(dlg), QDialog::Rejected) << w.name << "/" << w.pw;
      // After each failure the whole password text is selected, so typing again replaces it.
      EXPECT_EQ(password(dlg)->selectedText(), QString::fromUtf8(w.pw)) << w.name;
    }
    // No message was shown, and CurrentOperator is still empty after all the failures.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(CurrentOperator->LoginId().isEmpty());
    enter(dlg, QStringLiteral("仓管员"), QStringLiteral("abc"));
    return pressOk(dlg);
  });
  EXPECT_TRUE(ExecuteLogin());
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(CurrentOperator->LoginId(), QStringLiteral("仓管员"));
  EXPECT_EQ(CurrentOperator->Rights(), QStringLiteral(",2,,15,"));
  EXPECT_EQ(lastLoginId(), QStringLiteral("仓管员"));
  // The logged-in operator holds right 15, which turns ShowPrices on.
  EXPECT_TRUE(ShowPrices);

  // Re-login as an operator without right 15; Enter in the password field confirms.
  script.Then([&](QDialog* dlg) {
    enter(dlg, QStringLiteral("计划员"), QStringLiteral("1234"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the password field accepts the dialog on its own. The step hands back whatever
    // result the dialog reached.
    QApplication::sendEvent(password(dlg), &key);
    return dlg->result();
  });
  EXPECT_TRUE(ExecuteLogin());
  EXPECT_EQ(CurrentOperator->LoginId(), QStringLiteral("计划员"));
  EXPECT_EQ(lastLoginId(), QStringLiteral("计划员"));
  // The second operator lacks right 15, so ShowPrices turns off.
  EXPECT_FALSE(ShowPrices);
}

TEST_P(LoginFrmTest, ACancelledReLoginChangesNothing) {
  // The test starts logged in with prices shown, so it can see that a cancel keeps both.
  CurrentOperator->Load(QStringLiteral("仓管员"));
  ShowPrices = true;
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    enter(dlg, QStringLiteral("计划员"), QStringLiteral("wrong"));
    // The wrong password is refused first, and Cancel then closes the dialog.
    pressOk(dlg);
    button(dlg, "CancelBtn1")->click();
    return dlg->result();
  });
  EXPECT_FALSE(ExecuteLogin());
  EXPECT_EQ(CurrentOperator->LoginId(), QStringLiteral("仓管员"));
  EXPECT_TRUE(ShowPrices);
  // No config file was written, so a cancelled login remembers no name.
  EXPECT_FALSE(QFile::exists(ConfigFile()));
}

TEST_P(LoginFrmTest, APasswordStoredAsTypedIsHashedAtTheLogin) {
  // insertLegacyOperator stores the password exactly as typed, with no hash.
  insertLegacyOperator(QStringLiteral("老用户"), QStringLiteral("Secret"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    enter(dlg, QStringLiteral("老用户"), QStringLiteral("secret"));
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);
    // The failed try leaves the stored text untouched.
    EXPECT_EQ(storedPassword(QStringLiteral("老用户")), QStringLiteral("Secret"));
    enter(dlg, QStringLiteral("老用户"), QStringLiteral("Secret"));
    return pressOk(dlg);
  });
  EXPECT_TRUE(ExecuteLogin());
  const QString stored = storedPassword(QStringLiteral("老用户"));
  // After the right login, the stored value is a hash of the typed password, and CurrentOperator
  // holds that new value.
  EXPECT_TRUE(VerifyPassword(QStringLiteral("Secret"), stored));
  EXPECT_EQ(CurrentOperator->Password(), stored);
}

INSTANTIATE_DB_TEST(LoginFrmTest);

}  // namespace
