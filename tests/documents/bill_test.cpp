// The controller without its window: the state table, what each state enables, how changes of
// the header and the lines make a document modified, cancelling, and the close question before
// another document is loaded.
#include <gtest/gtest.h>

#include "documents/billstate.h"
#include "documents/documentsfixture.h"

namespace {

TEST(BillStateTest, EachStateEnablesItsActions) {
  // The lambda turns a TBillActions into the captions of its set flags, in the fixed order of the
  // list, each followed by a space; trimmed drops the last space, and a value with no flag set
  // gives an empty string.
  const auto on = [](const TBillActions& a) {
    QString s;
    for (const auto& [flag, name] : {std::pair{a.Save, "保存"}, {a.Cancel, "取消"}, {a.Delete, "删除"}, {a.Copy, "复制"},
                                     {a.Check, "审核"}, {a.New, "新建"}, {a.Print, "打印"}, {a.Prior, "上一单"},
                                     {a.Next, "下一单"}, {a.Find, "查找"}, {a.Editable, "可改"}})
      if (flag) s += QString::fromUtf8(name) + u' ';
    return s.trimmed();
  };
  // Each row gives a state, whether a record is shown, whether it is approved, and the captions
  // expected in the lambda's order. A browsed unapproved record gains only 可改 over an approved
  // one. Browsing without a record drops 删除, 复制 and 审核 but keeps 可改.
  const struct {
    TBillState state;
    bool hasRecord, checked;
    QString enabled;
  } cases[] = {
      {bsClose, false, false, QStringLiteral("新建 打印 上一单 下一单 查找")},
      {bsBrowse, true, false, QStringLiteral("删除 复制 审核 新建 打印 上一单 下一单 查找 可改")},
      {bsBrowse, true, true, QStringLiteral("删除 复制 审核 新建 打印 上一单 下一单 查找")},
      {bsBrowse, false, false, QStringLiteral("新建 打印 上一单 下一单 查找 可改")},
      {bsNew, true, false, QStringLiteral("保存 取消 可改")},
      {bsEdit, true, false, QStringLiteral("保存 取消 可改")},
      {bsEdit, true, true, QStringLiteral("保存 取消")},
  };
  // The state's text is streamed into the failure message so that rows sharing expected captions
  // can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(on(BillActions(c.state, c.hasRecord, c.checked)), c.enabled) << BillStateText(c.state).toStdString();
  // The mapping is one to one: Insert to bsNew, Edit to bsEdit, Browse to bsBrowse and Inactive to
  // bsClose.
  EXPECT_EQ(BillStateOf(TDataSetState::Insert), bsNew);
  EXPECT_EQ(BillStateOf(TDataSetState::Edit), bsEdit);
  EXPECT_EQ(BillStateOf(TDataSetState::Browse), bsBrowse);
  EXPECT_EQ(BillStateOf(TDataSetState::Inactive), bsClose);
  EXPECT_EQ(BillStateText(bsClose), QStringLiteral("关闭"));
}

// Each case starts from the database fixture's setup and then adds the master data that the
// documents' lines refer to by id.
class BillTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    insertMasterData();
  }
};

TEST_P(BillTest, AnEmptyTableShowsNoDocumentAndAWindowOpensOnTheNewest) {
  TMaterialsInBill bill;
  // With no stored documents OpenLast returns false. After CloseBill, Delete is off, and PriorBill
  // and NextBill fail without leaving bsClose.
  EXPECT_FALSE(bill.OpenLast());
  bill.CloseBill();
  EXPECT_EQ(bill.State(), bsClose);
  EXPECT_FALSE(bill.Actions().Delete);
  EXPECT_FALSE(bill.PriorBill());
  EXPECT_FALSE(bill.NextBill());
  EXPECT_EQ(bill.State(), bsClose);
  // Two documents are stored in order, and the test expects ids 1 and 2. A second controller then
  // opens on the higher id, showing that it reads the database rather than bill's state.
  newDocument(bill, 1, {{1, 1}});
  newDocument(bill, 1, {{1, 2}});
  TMaterialsInBill other;
  ASSERT_TRUE(other.OpenLast());
  EXPECT_EQ(other.Master()->CurrentId(), 2);
  EXPECT_EQ(other.State(), bsBrowse);
  ASSERT_TRUE(other.PriorBill());
  EXPECT_EQ(other.Master()->CurrentId(), 1);
  ASSERT_TRUE(other.PriorBill());  // at the end: the same document again
  EXPECT_EQ(other.Master()->CurrentId(), 1);
}

// Typing into the header, changing, adding or removing a line turns a browsed document into a
// modified one; cancelling reads it again.
TEST_P(BillTest, AnyChangeMakesTheDocumentModifiedAndCancelDiscardsIt) {
  TProductsinBill bill;
  int changes = 0;
  // Counts OnStateChange signals. Only a count above zero is required, since NewBill and SaveBill
  // may pass through several states.
  QObject::connect(&bill, &TBill::OnStateChange, [&] { ++changes; });
  bill.NewBill();
  EXPECT_EQ(bill.State(), bsNew);
  // A new document is expected to start with SignId 1 and the logged-in operator sa as its maker.
  EXPECT_EQ(bill.Master()->SignIdFld->Field->AsInteger(), 1);
  EXPECT_EQ(bill.Master()->BillmanFld->AsString(), QStringLiteral("sa"));
  addLines(bill, {{1, 3}});
  ASSERT_TRUE(bill.SaveBill());
  const int id = bill.Master()->CurrentId();
  EXPECT_GT(changes, 0);
  // Four changes are made in turn to the saved document: header notes, a line's quantity, an added
  // line, and the only line deleted. Each must move bsBrowse to bsEdit and enable Save.
  const std::function<void()> changesOf[] = {
      [&] {
        bill.Master()->Query()->Edit();
        bill.Master()->NotesFld->SetAsString(QStringLiteral("改"));
      },
      [&] {
        bill.Details()->Query()->Edit();
        bill.Details()->QtyFld->SetAsFloat(9);
      },
      [&] { addLines(bill, {{2, 1}}); },
      [&] { bill.Details()->DeleteLine(); },
  };
  for (const auto& change : changesOf) {
    ASSERT_EQ(bill.State(), bsBrowse);
    change();
    EXPECT_EQ(bill.State(), bsEdit);
    EXPECT_TRUE(bill.Actions().Save);
    // The checks after CancelBill show the stored document was read again: same id, one line of
    // quantity 3, empty notes. Each change therefore starts from the same state.
    bill.CancelBill();
    EXPECT_EQ(bill.State(), bsBrowse);
    EXPECT_EQ(bill.Master()->CurrentId(), id);
    EXPECT_EQ(bill.Details()->Query()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(bill.Details()->QtyFld->AsFloat(), 3);
    EXPECT_TRUE(bill.Master()->NotesFld->AsString().isEmpty());
  }
  // Cancelling a new document goes back to the newest one.
  bill.NewBill();
  // Cancelling right after NewBill returns to id, the newest stored document, rather than closing.
  bill.CancelBill();
  EXPECT_EQ(bill.Master()->CurrentId(), id);
}

TEST_P(BillTest, LoadingAnotherDocumentAsksAboutUnsavedChangesFirst) {
  TMaterialsInBill bill;
  newDocument(bill, 1, {{1, 1}});
  newDocument(bill, 1, {{1, 2}});
  const auto modify = [&] {
    bill.Master()->Query()->Edit();
    bill.Master()->NotesFld->SetAsString(QStringLiteral("未存"));
  };
  modify();
  // Answers are queued before the call that asks. Cancel makes GotoBill fail and keeps document 2
  // in bsEdit with its changes.
  prompter.answers.enqueue(Prompter::Cancel);
  EXPECT_FALSE(bill.GotoBill(1));
  EXPECT_EQ(prompter.shown.last().text, QStringLiteral("\r\n单据已修改,是否保存?\t\t"));
  EXPECT_EQ(bill.State(), bsEdit);
  EXPECT_EQ(bill.Master()->CurrentId(), 2);
  // No drops the change: GotoBill succeeds and the notes never reach the table.
  prompter.answers.enqueue(Prompter::No);
  ASSERT_TRUE(bill.GotoBill(1));
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin where Notes='未存'")), 0);
  modify();
  // The document modified here is 1, reached by the previous GotoBill. Yes stores its notes before
  // moving to 2.
  prompter.answers.enqueue(Prompter::Yes);
  ASSERT_TRUE(bill.GotoBill(2));
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin where Notes='未存' and Id=1")), 1);
  // A save that fails keeps the document where it is, with its changes.
  modify();
  // Removing document 2's lines and header behind the controller makes the save after Yes fail.
  // QueryLeave then returns false and keeps the typed notes in bsEdit.
  Database->Execute(QStringLiteral("delete from materialsindl where MastId=2"));
  Database->Execute(QStringLiteral("delete from materialsin where Id=2"));
  prompter.answers.enqueue(Prompter::Yes);
  EXPECT_FALSE(bill.QueryLeave());
  EXPECT_EQ(bill.State(), bsEdit);
  EXPECT_EQ(bill.Master()->NotesFld->AsString(), QStringLiteral("未存"));
  bill.CancelBill();  // the document is gone: nothing to show
  EXPECT_EQ(bill.State(), bsClose);
  // Nothing modified: no question.
  const int asked = int(prompter.shown.size());
  ASSERT_TRUE(bill.GotoBill(1));
  EXPECT_TRUE(bill.QueryLeave());
  EXPECT_EQ(int(prompter.shown.size()), asked);
  // No document 7 exists. GotoBill fails with the not-found message naming the id and leaves the
  // controller closed.
  EXPECT_FALSE(bill.GotoBill(7));
  EXPECT_EQ(prompter.LastText(), QStringLiteral("对不起,找不到单据(7),请刷新检查."));
  EXPECT_EQ(bill.State(), bsClose);
}

}  // namespace

// Registers the parameterised BillTest cases with the database parameters the macro supplies.
INSTANTIATE_DB_TEST(BillTest);
