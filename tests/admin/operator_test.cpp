// Operators: rights by number, the refusal of a denied right, passwords (hashed, and values an
// older version stored as typed), and the operator list of the operators window.
#include <gtest/gtest.h>

#include "admin/operator.h"
#include "admin/passwordhash.h"
#include "admin/rights.h"
#include "adminfixture.h"
#include "data/errors.h"
#include "testsupport/scriptedprompter.h"

namespace {

// The denied-right message. %1 takes the number of the right that was refused.
const QString kDenied = QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).");

// operatorWith builds an operator in memory only, without the database, for the rights checks.
TOperator operatorWith(const QString& loginId, const QString& rights) {
  TOperator op;
  op.SetLoginId(loginId);
  op.SetRights(rights);
  return op;
}

// One rights check: the rights text, the number asked for, and whether it should be granted.
struct RightCase {
  const char* rights;
  int n;
  bool granted;
};

TEST(RightsTest, ANumberCountsOnlyBetweenItsOwnCommas) {
  // Rights text is a run of numbers, each between its own commas, as in ",1,,2,,15,". The cases
  // grant a number only where it stands as ",n,". So 1 and 5 are refused in ",15,", 1000 and 100
  // are refused in ",10000,", and "1,2" grants nothing.
  const RightCase cases[] = {
      {",15,", 15, true},        {",15,", 1, false},          {",15,", 5, false},
      {",10000,", 10000, true},  {",10000,", 1000, false},    {",10000,", 100, false},
      {",10000,", 1, false},     {",100001,", 100001, true},  {",100001,", 10001, false},
      {",1,,2,,15,", 2, true},   {",1,,2,,15,", 12, false},   {"", 1, false},
      {"1,2", 1, false},
  };
  for (const RightCase& c : cases) {
    const TOperator op = operatorWith(QStringLiteral("clerk"), QString::fromUtf8(c.rights));
    EXPECT_EQ(op.HasRight(c.n), c.granted) << c.rights << " / " << c.n;
  }
}

TEST(RightsTest, TheBuiltInOperatorHoldsEveryRightWhateverItsText) {
  // The list holds every right the editor offers, plus 99999, which is in neither list.
  QList<TRight> all = BusinessRights();
  all += AdminRights();
  all.append({99999, QString()});
  // sa holds every right with a null rights text and with ",1," alike.
  for (const QString& rights : {QString(), QStringLiteral(",1,")}) {
    const TOperator sa = operatorWith(QStringLiteral("sa"), rights);
    for (const TRight& r : all) EXPECT_TRUE(sa.HasRight(r.Number)) << r.Number;
  }
  // The name must match exactly, so "SA" in capitals holds nothing.
  EXPECT_FALSE(operatorWith(QStringLiteral("SA"), QString()).HasRight(1));  // exact name only
}

TEST(RightsTest, TheEditorOffersTwentyFourRightsAndTheirTextRoundTrips) {
  QList<int> numbers;
  for (const TRight& r : BusinessRights()) numbers << r.Number;
  for (const TRight& r : AdminRights()) numbers << r.Number;
  // Business rights come first, then admin rights. The order is not numeric: 15 follows 3, 14
  // follows 6, and 10008 comes before 10006. The operators window shows this same order.
  EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 15, 4, 5, 6, 14, 7, 8, 9, 10, 11, 12, 13, 10000, 100001, 10002, 10003,
                                 10004, 10008, 10006, 10005, 10007}));
  // RightsText puts each number between its own commas, in the order given.
  EXPECT_EQ(RightsText({1, 2, 15}), QStringLiteral(",1,,2,,15,"));
}

TEST(CheckRightTest, ADeniedRightIsExplainedThenAbortsOrAnswersFalse) {
  // The ScriptedPrompter records each message instead of showing it.
  ScriptedPrompter prompter;
  const TOperator clerk = operatorWith(QStringLiteral("clerk"), QStringLiteral(",15,"));

  EXPECT_TRUE(clerk.CheckRight(15));
  EXPECT_TRUE(prompter.shown.isEmpty());

  // By default a denied CheckRight shows the message and then throws EAbort.
  EXPECT_THROW(clerk.CheckRight(10000), EAbort);
  EXPECT_EQ(prompter.LastText(), kDenied.arg(10000));
  EXPECT_EQ(prompter.shown.last().icon, Prompter::Icon::Information);

  // With false as the second argument, a denied right still shows the message but returns false
  // instead of throwing.
  EXPECT_FALSE(clerk.CheckRight(100001, false));
  EXPECT_EQ(prompter.LastText(), kDenied.arg(100001));
  // There are two messages in all, because the granted check showed none.
  EXPECT_EQ(prompter.shown.size(), 2);
}

TEST(CheckRightTest, NobodyLoggedInHoldsNoRight) {
  ScriptedPrompter prompter;
  // The global is saved and restored so that later tests still find an operator.
  TOperator* saved = CurrentOperator;
  CurrentOperator = nullptr;
  // The free HasRight and CheckRight act on CurrentOperator. With nobody logged in, a right is
  // refused, and the message still names its number.
  EXPECT_FALSE(HasRight(1));
  EXPECT_THROW(CheckRight(1), EAbort);
  EXPECT_EQ(prompter.LastText(), kDenied.arg(1));
  CurrentOperator = saved;
}

class OperatorDbTest : public AdminDbTest {};

TEST_P(OperatorDbTest, LoadReadsTheRowAndClearsForAnUnknownName) {
  // Insert takes the login name, password and rights, then the note, contact and name, as the Load
  // checks below show.
  TOperatorSet list;
  list.Insert(QStringLiteral("仓管员"), QStringLiteral("abc"), QStringLiteral(",2,"), QStringLiteral("仓库"),
              QStringLiteral("8012"), QStringLiteral("李秀英"));
  TOperator op;
  op.Load(QStringLiteral("仓管员"));
  EXPECT_EQ(op.LoginId(), QStringLiteral("仓管员"));
  EXPECT_EQ(op.Name(), QStringLiteral("李秀英"));
  EXPECT_EQ(op.Contact(), QStringLiteral("8012"));
  EXPECT_EQ(op.Note(), QStringLiteral("仓库"));
  EXPECT_EQ(op.Rights(), QStringLiteral(",2,"));
  EXPECT_TRUE(op.CheckPassword(QStringLiteral("abc")));

  // A failed attempt under a valid name must not carry over to a name that names nobody.
  op.Load(QStringLiteral("nobody"));
  // Loading an unknown name empties every field, so the earlier operator's password no longer
  // matches.
  EXPECT_TRUE(op.LoginId().isEmpty());
  EXPECT_TRUE(op.Password().isEmpty());
  EXPECT_TRUE(op.Rights().isEmpty());
  EXPECT_FALSE(op.CheckPassword(QStringLiteral("abc")));
  EXPECT_FALSE(op.CheckPassword(QString()));
}

TEST_P(OperatorDbTest, HashedPasswordsAreCheckedExactly) {
  TOperatorSet list;
  list.Insert(QStringLiteral("clerk"), QStringLiteral("abc"), {}, {}, {}, {});
  // Insert stores a hash, not the typed text.
  EXPECT_TRUE(IsPasswordHash(storedPassword(QStringLiteral("clerk"))));
  TOperator op;
  op.Load(QStringLiteral("clerk"));
  EXPECT_TRUE(op.CheckPassword(QStringLiteral("abc")));
  EXPECT_FALSE(op.CheckPassword(QStringLiteral("ABC")));
  EXPECT_FALSE(op.CheckPassword(QString()));

  op.Load(QStringLiteral("sa"));  // the built-in operator starts with an empty password
  // sa's empty password matches only empty input; a single space is refused.
  EXPECT_TRUE(op.CheckPassword(QString()));
  EXPECT_FALSE(op.CheckPassword(QStringLiteral(" ")));
}

TEST_P(OperatorDbTest, APasswordStoredAsTypedIsComparedExactlyAndHashedAtLogin) {
  insertLegacyOperator(QStringLiteral("old"), QStringLiteral("abc"));
  TOperator op;
  op.Load(QStringLiteral("old"));
  // A password stored as typed is compared exactly, so the wrong case fails.
  EXPECT_FALSE(op.CheckPassword(QStringLiteral("ABC")));
  // Authenticate checks the password like CheckPassword, and only on success does it rewrite the
  // stored value.
  EXPECT_FALSE(op.Authenticate(QStringLiteral("ABC")));
  EXPECT_EQ(storedPassword(QStringLiteral("old")), QStringLiteral("abc"));  // a failure changes nothing

  // On success, Authenticate replaces the typed text with a hash, and the operator holds the new
  // value.
  EXPECT_TRUE(op.Authenticate(QStringLiteral("abc")));
  const QString stored = storedPassword(QStringLiteral("old"));
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_TRUE(VerifyPassword(QStringLiteral("abc"), stored));
  EXPECT_EQ(op.Password(), stored);

  TOperator again;
  again.Load(QStringLiteral("old"));
  // The second load already finds a hash, so Authenticate only verifies it.
  EXPECT_TRUE(again.Authenticate(QStringLiteral("abc")));
  EXPECT_EQ(storedPassword(QStringLiteral("old")), stored);  // a hash is not made again
}

TEST_P(OperatorDbTest, AnEmptyOrNullPasswordStoredAsTypedMatchesOnlyAnEmptyInput) {
  // One operator's password column holds an empty string and the other's a null QString variant.
  insertLegacyOperator(QStringLiteral("empty"), QString(""));
  insertLegacyOperator(QStringLiteral("null"), QVariant(QMetaType::fromType<QString>()));
  for (const QString& loginId : {QStringLiteral("empty"), QStringLiteral("null")}) {
    TOperator op;
    op.Load(loginId);
    EXPECT_FALSE(op.CheckPassword(QStringLiteral("x"))) << loginId.toStdString();
    // Empty input logs in both of them, and afterwards each stored value verifies as the hash of
    // an empty password.
    EXPECT_TRUE(op.Authenticate(QString())) << loginId.toStdString();
    EXPECT_TRUE(VerifyPassword(QString(), storedPassword(loginId))) << loginId.toStdString();
  }
}

TEST_P(OperatorDbTest, ChangePasswordStoresANewHash) {
  TOperatorSet list;
  list.Insert(QStringLiteral("clerk"), QStringLiteral("old"), {}, {}, {}, {});
  TOperator op;
  op.Load(QStringLiteral("clerk"));
  // ChangePassword writes a new hash both to the row and to the operator in memory.
  op.ChangePassword(QStringLiteral("new"));
  EXPECT_EQ(op.Password(), storedPassword(QStringLiteral("clerk")));
  TOperator reloaded;
  reloaded.Load(QStringLiteral("clerk"));
  EXPECT_TRUE(reloaded.CheckPassword(QStringLiteral("new")));
  EXPECT_FALSE(reloaded.CheckPassword(QStringLiteral("old")));

  // The operator was deleted meanwhile: no silent success.
  list.Delete(QStringLiteral("clerk"));
  // Once the row is gone, ChangePassword throws EError, and op keeps the hash it already held.
  EXPECT_THROW(op.ChangePassword(QStringLiteral("newer")), EError);
  EXPECT_EQ(op.Password(), reloaded.Password());
}

TEST_P(OperatorDbTest, SaveMenusWritesTheDesktopAndKeepsIt) {
  TOperator op;
  op.Load(QStringLiteral("sa"));
  const QString menus = QStringLiteral("投产=0,0\r\n原料入库=120,40");
  // The desktop text is stored unchanged, CRLF line break included.
  op.SaveMenus(menus);
  EXPECT_EQ(op.Menus(), menus);
  TOperator reloaded;
  reloaded.Load(QStringLiteral("sa"));
  EXPECT_EQ(reloaded.Menus(), menus);
}

TEST_P(OperatorDbTest, TheListLeavesOutSaAndNeverHoldsAPassword) {
  // One password stored as typed and one stored as a hash; the list must carry neither.
  insertLegacyOperator(QStringLiteral("b"), QStringLiteral("plain"));
  TOperatorSet list;
  list.Insert(QStringLiteral("a"), QStringLiteral("secret"), QStringLiteral(",1,"), QStringLiteral("n"),
              QStringLiteral("c"), QStringLiteral("名"));
  TOperatorSet reopened;
  // The same checks run on the set that did the insert and on a freshly opened one, so neither the
  // insert path nor the load path keeps a password.
  for (TOperatorSet* set : {&list, &reopened}) {
    TDataSet* ds = set->DataSet();
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_FALSE(set->LocateLoginId(QStringLiteral("sa")));
    // The password field exists but is hidden, and it is null in every row.
    EXPECT_FALSE(set->PasswordFld()->Visible());
    for (int row = 0; row < ds->RecordCount(); ++row)
      EXPECT_TRUE(ds->ValueAt(row, set->PasswordFld()->Index()).isNull()) << row;
  }
  // ASSERT is used here because the field reads below need the current row to be "a".
  ASSERT_TRUE(reopened.LocateLoginId(QStringLiteral("a")));
  EXPECT_EQ(reopened.NameFld()->AsString(), QStringLiteral("名"));
  EXPECT_EQ(reopened.RightsFld()->AsString(), QStringLiteral(",1,"));
}

TEST_P(OperatorDbTest, UpdateWithoutPasswordKeepsTheStoredOne) {
  TOperatorSet list;
  list.Insert(QStringLiteral("clerk"), QStringLiteral("abc"), QStringLiteral(",1,"), {}, {}, {});
  const QString stored = storedPassword(QStringLiteral("clerk"));

  // Update takes its arguments in Insert's order. An empty password keeps the stored one.
  list.Update(QStringLiteral("clerk"), QString(), QStringLiteral(",2,,15,"), QStringLiteral("备注"),
              QStringLiteral("电话"), QStringLiteral("姓名"));
  EXPECT_EQ(storedPassword(QStringLiteral("clerk")), stored);
  // Update refreshed the list's row without the list being reopened.
  ASSERT_TRUE(list.LocateLoginId(QStringLiteral("clerk")));
  EXPECT_EQ(list.RightsFld()->AsString(), QStringLiteral(",2,,15,"));
  EXPECT_EQ(list.NoteFld()->AsString(), QStringLiteral("备注"));
  TOperator op;
  op.Load(QStringLiteral("clerk"));
  EXPECT_EQ(op.Rights(), QStringLiteral(",2,,15,"));
  EXPECT_EQ(op.Contact(), QStringLiteral("电话"));
  EXPECT_EQ(op.Name(), QStringLiteral("姓名"));
  EXPECT_TRUE(op.CheckPassword(QStringLiteral("abc")));

  list.Update(QStringLiteral("clerk"), QStringLiteral("xyz"), {}, {}, {}, {});
  op.Load(QStringLiteral("clerk"));
  EXPECT_TRUE(op.CheckPassword(QStringLiteral("xyz")));
  // Even after a password change, the list's password field stays null.
  EXPECT_TRUE(list.PasswordFld()->IsNull());
}

TEST_P(OperatorDbTest, InsertAllowsAnEmptyPasswordAndRefusesATakenName) {
  TOperatorSet list;
  // An empty password is still stored as a hash, and only empty input matches it.
  list.Insert(QStringLiteral("clerk"), QString(), {}, {}, {}, {});
  TOperator op;
  op.Load(QStringLiteral("clerk"));
  EXPECT_TRUE(IsPasswordHash(op.Password()));
  EXPECT_TRUE(op.CheckPassword(QString()));

  // A taken name is foreseen before writing, "sa" included, and told in the operator's words.
  for (const QString& taken : {QStringLiteral("clerk"), QStringLiteral("sa")}) {
    // SCOPED_TRACE labels any failure with the name that was tried.
    SCOPED_TRACE(taken.toStdString());
    try {
      list.Insert(taken, QStringLiteral("x"), {}, {}, {}, {});
      // This line is reached only if Insert did not throw.
      ADD_FAILURE() << "inserted";
    } catch (const EInputError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("该登录名已经存在."));
    }
  }
  // The list holds only clerk, since sa is never listed, while the table holds clerk and sa.
  EXPECT_EQ(list.DataSet()->RecordCount(), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from operator")), 2);
}

TEST_P(OperatorDbTest, DeleteRemovesTheRowButNeverTheBuiltInOperator) {
  TOperatorSet list;
  list.Insert(QStringLiteral("clerk"), QString(), {}, {}, {}, {});
  // Delete removes the operator from the list and from the table.
  list.Delete(QStringLiteral("clerk"));
  EXPECT_EQ(list.DataSet()->RecordCount(), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from operator where LoginId='clerk'")), 0);

  // Deleting "sa" is expected not to throw. Update throws EError both for "sa" and for a name that
  // does not exist.
  list.Delete(QStringLiteral("sa"));
  EXPECT_THROW(list.Update(QStringLiteral("sa"), QStringLiteral("x"), {}, {}, {}, {}), EError);
  EXPECT_THROW(list.Update(QStringLiteral("gone"), QString(), {}, {}, {}, {}), EError);
  TOperator sa;
  sa.Load(QStringLiteral("sa"));
  // sa still loads with its empty password, so neither the Delete nor the refused Update touched
  // its row.
  EXPECT_TRUE(sa.CheckPassword(QString()));
}

INSTANTIATE_DB_TEST(OperatorDbTest);

}  // namespace
