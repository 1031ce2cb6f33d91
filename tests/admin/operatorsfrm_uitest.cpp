// The operators window and its editor: the list without "sa", adding with the editor's checks,
// editing without ever showing a password, deleting, and the right that guards the window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "admin/forms/operatoreditorfrm.h"
#include "admin/forms/operatorsfrm.h"
#include "admin/operator.h"
#include "adminuifixture.h"
#include "data/errors.h"

namespace {

class OperatorsFrmTest : public AdminUiTest {
protected:
  // Besides sa there is one operator, holding rights 2 and 15. The current operator is sa, who
  // holds every right, so the window opens.
  void SetUp() override {
    AdminUiTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TOperatorSet operators;
    operators.Insert(QStringLiteral("仓管员"), QStringLiteral("abc"), QStringLiteral(",2,,15,"), QStringLiteral("仓库"),
                     QStringLiteral("8012"), QStringLiteral("李秀英"));
    CurrentOperator->Load(QStringLiteral("sa"));
  }
  // These helpers find the widgets of the window and its editor by object name.
  static QListWidget* list(QWidget* w) { return child<QListWidget>(w, "ListView1"); }
  static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
  static QStringList names(QWidget* w) {
    QStringList out;
    for (int i = 0; i < list(w)->count(); ++i) out << list(w)->item(i)->text();
    return out;
  }
  // select asserts that exactly one list entry has the text, then makes that entry current.
  static void select(QWidget* w, const QString& name) {
    const auto found = list(w)->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list(w)->setCurrentItem(found.first());
  }
  static QListWidget* rights(QWidget* editor) { return child<QListWidget>(editor, "CheckListBox1"); }
  // tick finds a right by the number stored under Qt::UserRole, not by its row, and ticks it.
  static void tick(QWidget* editor, int n) {
    QListWidget* l = rights(editor);
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->data(Qt::UserRole).toInt() == n) l->item(i)->setCheckState(Qt::Checked);
  }
  // ticked returns the numbers of the ticked rights in list order.
  static QList<int> ticked(QWidget* editor) {
    QList<int> out;
    QListWidget* l = rights(editor);
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->checkState() == Qt::Checked) out << l->item(i)->data(Qt::UserRole).toInt();
    return out;
  }
};

TEST_P(OperatorsFrmTest, TheWindowNeedsItsRight) {
  // The operator from SetUp lacks right 100001, which guards the window.
  CurrentOperator->Load(QStringLiteral("仓管员"));
  ModalScript script;  // no window may open
  EXPECT_THROW(ShowOperators(), EAbort);
  EXPECT_EQ(prompter.LastText(), QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(100001)."));
  // Nothing was shown, because CheckRight throws before the window is created.
  EXPECT_TRUE(script.Shown.isEmpty());
}

TEST_P(OperatorsFrmTest, ListsOperatorsButSaAndOffersTheRightsInOrder) {
  ModalScript script;
  script.Then([&](QDialog* window) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("操作员及权限"));
    EXPECT_EQ(names(window), QStringList{QStringLiteral("仓管员")});
    // With no selection, the properties and delete buttons are disabled. Selecting an entry
    // enables them, and clearing the selection disables them again.
    EXPECT_FALSE(child<QPushButton>(window, "btnProp1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "btnDelete1")->isEnabled());
    select(window, QStringLiteral("仓管员"));
    EXPECT_TRUE(child<QPushButton>(window, "btnProp1")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(window, "btnDelete1")->isEnabled());
    list(window)->clearSelection();
    EXPECT_FALSE(child<QPushButton>(window, "btnDelete1")->isEnabled());

    // The editor is a child of the window, found by its type, so its list of rights can be read
    // without opening it.
    QWidget* editor = window->findChild<TOperatorEditorFrm*>();
    QListWidget* l = rights(editor);
    QStringList captions;
    QList<int> numbers;
    for (int i = 0; i < l->count(); ++i) {
      captions << l->item(i)->text();
      numbers << l->item(i)->data(Qt::UserRole).toInt();
    }
    // The rights appear in the order BusinessRights and AdminRights give.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 15, 4, 5, 6, 14, 7, 8, 9, 10, 11, 12, 13, 10000, 100001, 10002, 10003,
                                   10004, 10008, 10006, 10005, 10007}));
    // Rows 3 and 16 hold the captions of rights 15 and 100001.
    EXPECT_EQ(captions.at(3), QStringLiteral("物料价格查看"));
    EXPECT_EQ(captions.at(16), QStringLiteral("操作员及权限管理"));
    shot(window, QStringLiteral("operators"));
    // Rejecting closes the window, and ShowOperators then returns.
    return int(QDialog::Rejected);
  });
  ShowOperators();
  // Shown lists only the window, by its object name.
  EXPECT_EQ(script.Shown, QStringList{QStringLiteral("OperatorsFrm")});
}

TEST_P(OperatorsFrmTest, AddingChecksTheEditorAndShowsItAgainAfterAnError) {
  TOperatorsFrm window;
  ModalScript script;
  script.Then([&](QDialog* editor) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("操作员属性"));
    EXPECT_TRUE(edit(editor, "edtUserId1")->isEnabled());
    // An empty login name is refused with a message, and the editor stays open.
    EXPECT_EQ(pressOk(editor), QDialog::Rejected);
    EXPECT_EQ(prompter.LastText(), QStringLiteral("必须填写登陆名."));

    edit(editor, "edtUserId1")->setText(QStringLiteral("计划员"));
    edit(editor, "edtName1")->setText(QStringLiteral("王建华"));
    edit(editor, "edtPassword1")->setText(QStringLiteral("a"));
    edit(editor, "edtPassword2")->setText(QStringLiteral("b"));
    // When the two passwords differ, both password fields are cleared.
    EXPECT_EQ(pressOk(editor), QDialog::Rejected);
    EXPECT_EQ(prompter.LastText(), QStringLiteral("两次输入的密码不一样,请重新输入."));
    EXPECT_TRUE(edit(editor, "edtPassword1")->text().isEmpty());
    EXPECT_TRUE(edit(editor, "edtPassword2")->text().isEmpty());

    edit(editor, "edtPassword1")->setText(QStringLiteral("1234"));
    edit(editor, "edtPassword2")->setText(QStringLiteral("1234"));
    // Right 15 is ticked before right 2, yet the stored text follows the list's order.
    tick(editor, 15);
    tick(editor, 2);
    shot(editor, QStringLiteral("operatoreditor"));
    return pressOk(editor);
  });
  // Button2Click opens the editor to add an operator and inserts the entry on OK.
  window.Button2Click();
  EXPECT_EQ(names(&window), (QStringList{QStringLiteral("仓管员"), QStringLiteral("计划员")}));
  TOperator added;
  added.Load(QStringLiteral("计划员"));
  EXPECT_EQ(added.Name(), QStringLiteral("王建华"));
  EXPECT_EQ(added.Rights(), QStringLiteral(",2,,15,"));  // in the list's order
  EXPECT_TRUE(added.CheckPassword(QStringLiteral("1234")));

  // A taken name: the error, then the editor again with what was entered.
  prompter.shown.clear();
  script.Then([&](QDialog* editor) {
    // The second add starts with a blank editor.
    EXPECT_TRUE(edit(editor, "edtUserId1")->text().isEmpty());  // a fresh start
    EXPECT_TRUE(ticked(editor).isEmpty());
    edit(editor, "edtUserId1")->setText(QStringLiteral("仓管员"));
    return pressOk(editor);
  });
  // The insert refused the name, so the editor opens again holding what was entered, after exactly
  // one message.
  script.Then([&](QDialog* editor) {
    EXPECT_EQ(prompter.Texts(), QStringList{"该登录名已经存在."});
    EXPECT_EQ(edit(editor, "edtUserId1")->text(), QStringLiteral("仓管员"));
    return int(QDialog::Rejected);
  });
  window.Button2Click();
  // Done confirms that both steps ran, and the list still holds two operators.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(list(&window)->count(), 2);
}

TEST_P(OperatorsFrmTest, EditingNeverShowsThePasswordAndEmptyKeepsIt) {
  // The stored hash is read before editing, to show that an empty password field keeps it.
  const QString stored = storedPassword(QStringLiteral("仓管员"));
  TOperatorsFrm window;
  select(&window, QStringLiteral("仓管员"));
  ModalScript script;
  script.Then([&](QDialog* editor) {
    EXPECT_EQ(edit(editor, "edtUserId1")->text(), QStringLiteral("仓管员"));
    // The login name cannot be changed while editing.
    EXPECT_FALSE(edit(editor, "edtUserId1")->isEnabled());
    EXPECT_EQ(edit(editor, "edtName1")->text(), QStringLiteral("李秀英"));
    EXPECT_EQ(edit(editor, "edtContact1")->text(), QStringLiteral("8012"));
    EXPECT_EQ(edit(editor, "edtNote1")->text(), QStringLiteral("仓库"));
    // The password fields start empty, so the stored hash never appears in them.
    EXPECT_TRUE(edit(editor, "edtPassword1")->text().isEmpty());
    EXPECT_TRUE(edit(editor, "edtPassword2")->text().isEmpty());
    EXPECT_EQ(ticked(editor), (QList<int>{2, 15}));
    shot(editor, QStringLiteral("operatoreditor-edit"));

    // Double-clicking a right toggles its tick.
    QListWidgetItem* first = rights(editor)->item(0);
    // Emitting the signal runs the editor's toggle handler. Row 0 is right 1, which the operator
    // did not hold.
    emit rights(editor)->itemDoubleClicked(first);
    EXPECT_EQ(first->checkState(), Qt::Checked);
    edit(editor, "edtName1")->setText(QStringLiteral("李秀"));
    return pressOk(editor);
  });
  // btnProp1Click opens the editor for the selected operator and saves on OK.
  window.btnProp1Click();
  TOperator changed;
  changed.Load(QStringLiteral("仓管员"));
  EXPECT_EQ(changed.Name(), QStringLiteral("李秀"));
  // Right 1 joins 2 and 15 in the list's order.
  EXPECT_EQ(changed.Rights(), QStringLiteral(",1,,2,,15,"));
  EXPECT_EQ(changed.Password(), stored);

  script.Then([&](QDialog* editor) {
    EXPECT_EQ(edit(editor, "edtName1")->text(), QStringLiteral("李秀"));  // from the updated list
    // Matching non-empty passwords replace the stored one.
    edit(editor, "edtPassword1")->setText(QStringLiteral("neu"));
    edit(editor, "edtPassword2")->setText(QStringLiteral("neu"));
    return pressOk(editor);
  });
  window.btnProp1Click();
  changed.Load(QStringLiteral("仓管员"));
  EXPECT_TRUE(changed.CheckPassword(QStringLiteral("neu")));
}

TEST_P(OperatorsFrmTest, DeletingAsksFirst) {
  TOperatorsFrm window;
  select(&window, QStringLiteral("仓管员"));
  // The queued Cancel answers the first confirmation. The second delete finds the queue empty, is
  // not refused, and goes ahead.
  prompter.answers.enqueue(Prompter::Cancel);
  window.btnDelete1Click();
  EXPECT_EQ(list(&window)->count(), 1);
  // The question names the operator being deleted.
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("仓管员")));

  window.btnDelete1Click();
  EXPECT_EQ(list(&window)->count(), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from operator")), 1);  // "sa" only
}

INSTANTIATE_DB_TEST(OperatorsFrmTest);

}  // namespace
