// Changing the own password: the new one typed twice alike, the current one checked, and the
// dialog shown again with its entries after a failed check.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "admin/forms/passwordchangerfrm.h"
#include "admin/operator.h"
#include "admin/passwordhash.h"
#include "adminuifixture.h"

namespace {

class PasswordChangerFrmTest : public AdminUiTest {
protected:
  // The current operator's password is "old", which the dialog checks as the current password.
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TOperatorSet operators;
    operators.Insert(QStringLiteral("仓管员"), QStringLiteral("old"), {}, {}, {}, {});
    CurrentOperator->Load(QStringLiteral("仓管员"));
  }
  static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
  // fill enters the current password and the new one twice.
  static void fill(QDialog* dlg, const QString& current, const QString& new1, const QString& new2) {
    edit(dlg, "edtPassword1")->setText(current);
    edit(dlg, "edtNewPassword1")->setText(new1);
    edit(dlg, "edtNewPassword2")->setText(new2);
  }
};

TEST_P(PasswordChangerFrmTest, MismatchThenWrongCurrentThenSuccess) {
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("更改密码"));
    EXPECT_EQ(edit(dlg, "edtUserId1")->text(), QStringLiteral("仓管员"));
    // The login name is shown but cannot be edited.
    EXPECT_FALSE(edit(dlg, "edtUserId1")->isEnabled());
    fill(dlg, QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b"));
    shot(dlg, QStringLiteral("passwordchanger"));
    EXPECT_EQ(pressOk(dlg), QDialog::Rejected);
    // A mismatch clears both new-password fields and keeps the current password.
    EXPECT_EQ(prompter.shown.last().text, QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));  // not padded
    EXPECT_TRUE(edit(dlg, "edtNewPassword1")->text().isEmpty());
    EXPECT_TRUE(edit(dlg, "edtNewPassword2")->text().isEmpty());
    EXPECT_EQ(edit(dlg, "edtPassword1")->text(), QStringLiteral("old"));

    // The new passwords match but the current one is in the wrong case. The check fails after OK,
    // and the dialog opens again as the next step.
    fill(dlg, QStringLiteral("OLD"), QStringLiteral("new"), QStringLiteral("new"));
    return pressOk(dlg);
  });
  script.Then([&](QDialog* dlg) {
    EXPECT_EQ(prompter.LastText(), QStringLiteral("当前密码验证失败,请确认并重新输入."));
    // The dialog opens again with all the entries kept.
    EXPECT_EQ(edit(dlg, "edtPassword1")->text(), QStringLiteral("OLD"));  // entries kept
    EXPECT_EQ(edit(dlg, "edtNewPassword1")->text(), QStringLiteral("new"));
    edit(dlg, "edtPassword1")->setText(QStringLiteral("old"));
    return pressOk(dlg);
  });
  // ChangeMyPassword runs both steps and then shows the success message.
  ChangeMyPassword();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(prompter.LastText(), QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
  const QString stored = storedPassword(QStringLiteral("仓管员"));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("new"), stored));
  // CurrentOperator holds the new hash in memory as well as in the row.
  EXPECT_EQ(CurrentOperator->Password(), stored);
  EXPECT_TRUE(CurrentOperator->CheckPassword(QStringLiteral("new")));
}

TEST_P(PasswordChangerFrmTest, CancelChangesNothing) {
  const QString stored = storedPassword(QStringLiteral("仓管员"));
  ModalScript script;
  script.Then([&](QDialog* dlg) {
    fill(dlg, QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    // Returning Rejected without pressing OK closes the dialog, so nothing is checked, stored or
    // shown.
    return int(QDialog::Rejected);
  });
  ChangeMyPassword();
  EXPECT_EQ(storedPassword(QStringLiteral("仓管员")), stored);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

INSTANTIATE_DB_TEST(PasswordChangerFrmTest);

}  // namespace
