// A failure at any statement of saving, approving, un-approving or deleting a document leaves
// the database exactly as it was and the document as the operator had it (a new document still
// without Id, number and line ids; the edits still pending); the next attempt succeeds. The
// connection's fault seam fails the n-th statement, for n = 1, 2, ... until the operation runs
// through without reaching it.
#include <gtest/gtest.h>

#include <functional>

#include "documents/documentsfixture.h"

namespace {

class FaultsTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    insertMasterData(4);
  }
  void TearDown() override {
    Database->FailStatementAt(0);
    DocumentsDbTest::TearDown();
  }

  // Runs `attempt` with the n-th statement failing, for every n it reaches; returns how many
  // statements failed in turn before it succeeded.
  int failEachStatement(TBill& bill, const std::function<bool()>& attempt) {
    for (int n = 1; n < 60; ++n) {
      const QString stored = dump(documentTables());
      const QString held = workingCopy(bill);
      Database->FailStatementAt(n);
      const bool done = attempt();
      const bool failed = !Database->FaultArmed();
      Database->FailStatementAt(0);
      if (!failed) {
        EXPECT_TRUE(done) << "without a failure at statement " << n;
        return n - 1;
      }
      EXPECT_FALSE(done) << "statement " << n;
      EXPECT_EQ(dump(documentTables()), stored) << "statement " << n;
      EXPECT_EQ(workingCopy(bill), held) << "statement " << n;
      EXPECT_TRUE(prompter.LastText().contains(TDatabase::InjectedFaultText())) << "statement " << n;
    }
    ADD_FAILURE() << "the operation never got through";
    return 0;
  }
  static QList<TLine> threeLines() { return {{1, 10}, {2, 20}, {3, 30}}; }
};

TEST_P(FaultsTest, SavingANewDocument) {
  TMaterialsInBill bill;
  newDocument(bill, 1, {{4, 1}});  // not the first document: ids and numbers have a history
  bill.NewBill();
  addLines(bill, threeLines());
  bill.Master()->NotesFld->SetAsString(QStringLiteral("新单"));
  // The header's id, the server's month, the month's highest number, the insert; the line ids
  // and three inserts; on the server database also the locks on the header's and the lines' keys.
  EXPECT_EQ(failEachStatement(bill, [&] { return bill.SaveBill(); }), IsPostgres() ? 10 : 8);
  EXPECT_EQ(bill.State(), bsBrowse);
  EXPECT_EQ(bill.Master()->CurrentId(), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsindl where MastId=2")), 3);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin where Notes='新单'")), 1);
}

TEST_P(FaultsTest, SavingChangedRemovedAndAddedLines) {
  TMaterialsoutBill bill;
  const int id = newDocument(bill, 1, threeLines());
  TBillLines* d = bill.Details();
  bill.Master()->Query()->Edit();
  bill.Master()->NotesFld->SetAsString(QStringLiteral("改过"));
  ASSERT_TRUE(d->Query()->Locate(QStringLiteral("dlId"), 1));
  d->DeleteLine();
  ASSERT_TRUE(d->Query()->Locate(QStringLiteral("dlId"), 2));
  d->Query()->Edit();
  d->QtyFld->SetAsFloat(99);
  d->Query()->Post();
  addLines(bill, {{4, 7}});
  // Header update, a delete, the changed line's update (the unchanged one is not written), the
  // new line's id (on the server database after the lock on the lines' keys) and insert.
  EXPECT_EQ(failEachStatement(bill, [&] { return bill.SaveBill(); }), IsPostgres() ? 6 : 5);
  EXPECT_EQ(dumpOf(QStringLiteral("select dlId, MaterialId, Qty from materialsoutdl order by dlId")),
            QStringLiteral("2|2|99\n3|3|30\n4|4|7"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsout where Notes='改过' and Id=%1").arg(id)), 1);
}

TEST_P(FaultsTest, ApprovingAndUnapprovingReceiptsIssuesAndProductReceipts) {
  TMaterialsInBill receipts;
  TMaterialsoutBill issues;
  TProductsinBill products;
  approvedDocument(receipts, 1, threeLines());
  newDocument(issues, 1, {{1, 4}, {2, 40}});
  newDocument(products, 1, {{1, 5}, {2, 6}});
  for (TBill* bill : {static_cast<TBill*>(&issues), static_cast<TBill*>(&products), static_cast<TBill*>(&receipts)}) {
    SCOPED_TRACE(bill->Kind().HeaderTable.toStdString());
    // As the window holds it after opening: a failed approval reads the document again.
    ASSERT_TRUE(bill->LoadBill(bill->Master()->CurrentId()));
    const bool wasChecked = bill->Checked();
    // The server's time, the approval, and the recomputation.
    EXPECT_GE(failEachStatement(*bill, [&] { return bill->ToggleCheck(); }), 2);
    EXPECT_NE(bill->Checked(), wasChecked);
  }
  EXPECT_DOUBLE_EQ(stock(1), -4);  // the receipt is no longer approved, the issue is
  EXPECT_DOUBLE_EQ(stock(2), -40);
  EXPECT_DOUBLE_EQ(comQty(2), 6);
}

TEST_P(FaultsTest, DeletingAnApprovedDocument) {
  TMaterialsInBill receipts;
  approvedDocument(receipts, 1, {{1, 5}});
  approvedDocument(receipts, 1, threeLines());
  // The lines' materials, the lines, the header, and the recomputation (stocks before, the
  // update, the stocks below 0).
  EXPECT_EQ(failEachStatement(receipts, [&] { return receipts.DeleteBill(); }), 6);
  EXPECT_EQ(receipts.State(), bsClose);
  EXPECT_DOUBLE_EQ(stock(1), 5);
  EXPECT_DOUBLE_EQ(stock(3), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsindl")), 1);
}

}  // namespace

INSTANTIATE_DB_TEST(FaultsTest);
