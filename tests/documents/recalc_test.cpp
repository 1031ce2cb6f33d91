// Stock and completed quantities: the worked examples, what approval and deletion recompute,
// materials that go below 0, who may approve and delete, and a long random sequence checked
// against a recomputation from scratch.
#include <gtest/gtest.h>

#include <random>

#include "admin/rights.h"
#include "data/errors.h"
#include "data/sql/datalayer.h"
#include "documents/billtransactions.h"
#include "documents/documentsfixture.h"

namespace {

// Checks how approval, un-approval and deletion keep the stored stock of materials and the stored
// completed quantity of touchans rows. Each document adds its sign times each line's quantity,
// positively for receipts and negatively for issues, but only while it has an approver. The set-up
// adds master data before each test. loginAs adds an operator with the given rights and makes it
// the current operator, for the rights checks.
class RecalcTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    insertMasterData(5);
  }
  static void loginAs(const QString& loginId, const QList<int>& rights) {
    insertLegacyOperator(loginId, QStringLiteral("x"), RightsText(rights));
    CurrentOperator->Load(loginId);
  }
};

// Receipts of 100 less a returned 10, and issues of 30 less a returned 5, give 100 - 10 - 30 + 5 =
// 65. The later receipt of 20 gives 85, and un-approving it, the loaded document, gives 65 again.
TEST_P(RecalcTest, StockIsReceiptsMinusIssuesOfApprovedDocuments) {
  TMaterialsInBill receipts;
  TMaterialsoutBill issues;
  approvedDocument(receipts, 1, {{1, 100}});
  approvedDocument(receipts, -1, {{1, 10}});
  approvedDocument(issues, 1, {{1, 30}});
  newDocument(receipts, 1, {{1, 1000}});  // never approved: never counts
  approvedDocument(issues, -1, {{1, 5}});
  EXPECT_DOUBLE_EQ(stock(1), 65);
  approvedDocument(receipts, 1, {{1, 20}});
  EXPECT_DOUBLE_EQ(stock(1), 85);
  ASSERT_TRUE(receipts.ToggleCheck());
  EXPECT_FALSE(receipts.Checked());
  EXPECT_DOUBLE_EQ(stock(1), 65);
  EXPECT_DOUBLE_EQ(CalcStock(1), 65);
}

TEST_P(RecalcTest, ApprovalRecomputesOnlyTheDocumentsMaterialsFromScratch) {
  // Stock starts at a stale 7 everywhere, so any material that is recomputed shows it.
  Database->Execute(QStringLiteral("update materials set Stock=7"));
  TMaterialsInBill receipts;
  newDocument(receipts, 1, {{2, 4}, {2, 6}});
  // 4 + 6 = 10 replaces the 7 rather than adding to it.
  ASSERT_TRUE(receipts.CheckBill(true));
  EXPECT_DOUBLE_EQ(stock(2), 10);  // both lines of the same material
  EXPECT_DOUBLE_EQ(stock(1), 7);   // not on the document: untouched
  ASSERT_TRUE(receipts.CheckBill(false));
  EXPECT_DOUBLE_EQ(stock(2), 0);   // its only documents are unapproved
  // A document without lines changes nothing but its approval.
  newDocument(receipts, 1, {});
  ASSERT_TRUE(receipts.CheckBill(true));
  // Every material but 2 still holds 7, and there are four of them.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from materials where Stock=7")).toInt(), 4);
}

TEST_P(RecalcTest, CompletedQuantityCountsApprovedProductReceiptsAndLeavesTheStatus) {
  TProductsinBill receipts;
  approvedDocument(receipts, 1, {{1, 40}});
  approvedDocument(receipts, 1, {{1, 15}, {2, 3}});
  approvedDocument(receipts, -1, {{1, 5}});
  newDocument(receipts, 1, {{1, 99}});
  // 40 + 15 - 5 = 50. The unapproved 99 is left out.
  EXPECT_DOUBLE_EQ(comQty(1), 50);  // as much as was ordered
  EXPECT_DOUBLE_EQ(comQty(2), 3);
  EXPECT_DOUBLE_EQ(CalcComQty(1), 50);
  // Reaching the quantity leaves Status and ComDate as they were.
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), QStringLiteral("执行"));
  EXPECT_TRUE(column(QStringLiteral("ComDate"), 1).isNull());
}

TEST_P(RecalcTest, AnIssueMayTakeStockBelowZeroAndSaysWhichMaterials) {
  TMaterialsInBill receipts;
  TMaterialsoutBill issues;
  approvedDocument(receipts, 1, {{1, 10}, {2, 10}});
  EXPECT_TRUE(receipts.NegativeStocks().isEmpty());
  approvedDocument(issues, 1, {{1, 4}, {2, 12}, {3, 1}});
  // After the issue the stocks are 6, -2 and -1. Only the materials the issue took below 0 are
  // listed, material 2 before M3; material 1, at 6, is not listed.
  const TNegativeStocks fallen = issues.NegativeStocks();
  ASSERT_EQ(fallen.size(), 2);
  EXPECT_EQ(fallen[0].MaterialId, 2);
  EXPECT_DOUBLE_EQ(fallen[0].Stock, -2);
  EXPECT_EQ(fallen[1].Code, QStringLiteral("M3"));
  EXPECT_DOUBLE_EQ(stock(3), -1);
  // NegativeStockText writes each entry with its code and stock, as in this text for material 2.
  EXPECT_TRUE(NegativeStockText(fallen).contains(QStringLiteral("M2 料2: -2")));
  // Giving back part of it raises the stock: nothing to report although it stays below 0.
  approvedDocument(issues, -1, {{2, 1}});
  EXPECT_TRUE(issues.NegativeStocks().isEmpty());
  // Un-approving the receipt takes material 1 below 0 too.
  ASSERT_TRUE(receipts.ToggleCheck());
  // Material 1 falls from 6 to -4 and material 2 from -1 to -11, so both are listed, material 1
  // first.
  ASSERT_EQ(receipts.NegativeStocks().size(), 2);
  EXPECT_EQ(receipts.NegativeStocks()[0].MaterialId, 1);
}

TEST_P(RecalcTest, DeletingAnApprovedDocumentRecomputesWithoutIt) {
  TMaterialsInBill receipts;
  TProductsinBill products;
  approvedDocument(receipts, 1, {{1, 100}});
  approvedDocument(receipts, 1, {{1, 20}, {2, 5}});
  approvedDocument(products, 1, {{1, 40}});
  approvedDocument(products, 1, {{1, 2}});
  prompter.answers.enqueue(Prompter::Ok);
  // The second receipt, still loaded, is deleted. Material 1 drops back to 100, and material 2,
  // which was only on that document, drops to 0.
  ASSERT_TRUE(receipts.DeleteBill());
  EXPECT_EQ(receipts.State(), bsClose);
  EXPECT_DOUBLE_EQ(stock(1), 100);
  EXPECT_DOUBLE_EQ(stock(2), 0);
  prompter.answers.enqueue(Prompter::Ok);
  ASSERT_TRUE(products.DeleteBill());
  EXPECT_DOUBLE_EQ(comQty(1), 40);
  // The deleted product receipt's line goes with it, leaving one line.
  EXPECT_EQ(count(QStringLiteral("select count(*) from productsindl")), 1);
}

TEST_P(RecalcTest, OnlyTheMakerDeletesAndOnlyHoldersOfTheKindsRightApprove) {
  TMaterialsInBill receipts;
  approvedDocument(receipts, 1, {{1, 10}});
  // The new operator holds only the issue right and made none of the documents.
  loginAs(QStringLiteral("计划员"), {Right::MaterialIssue});
  EXPECT_FALSE(receipts.DeleteBill());
  EXPECT_EQ(prompter.LastText(), NotBillmanText());
  EXPECT_THROW(receipts.ToggleCheck(), EAbort);  // un-approving needs the right as well
  EXPECT_TRUE(prompter.LastText().endsWith(QStringLiteral("(9).")));
  EXPECT_TRUE(receipts.Checked());
  EXPECT_DOUBLE_EQ(stock(1), 10);
  // Without the receipt right a new receipt cannot even be started.
  EXPECT_THROW(receipts.NewBill(), EAbort);
  TMaterialsoutBill issues;
  approvedDocument(issues, 1, {{1, 4}});
  // The issue right is enough to approve an issue: 10 - 4 = 6.
  EXPECT_DOUBLE_EQ(stock(1), 6);
}

TEST_P(RecalcTest, AnApprovedDocumentIsReadOnlyUntilUnapproved) {
  TMaterialsInBill receipts;
  newDocument(receipts, 1, {{1, 10}});
  EXPECT_TRUE(receipts.Actions().Editable);
  ASSERT_TRUE(receipts.ToggleCheck());
  // Approval leaves the document in browse state, closed to edits but still deletable.
  EXPECT_EQ(receipts.State(), bsBrowse);
  EXPECT_FALSE(receipts.Actions().Editable);
  EXPECT_TRUE(receipts.Actions().Delete);
  ASSERT_TRUE(receipts.ToggleCheck());
  EXPECT_TRUE(receipts.Actions().Editable);
}

// One approval is a fixed number of statements however many lines the document has.
TEST_P(RecalcTest, ApprovalStatementsDoNotGrowWithTheLines) {
  TMaterialsoutBill issues;
  const auto statementsToApprove = [&](const QList<TLine>& lines) {
    newDocument(issues, 1, lines);
    // The count is taken after the document is made, so only the approval's statements are
    // measured.
    const qint64 before = Database->StatementCount();
    EXPECT_TRUE(issues.CheckBill(true));
    return Database->StatementCount() - before;
  };
  QList<TLine> many;
  // Forty lines over materials 1 to 5, each with quantity 1.
  for (int i = 0; i < 40; ++i) many << TLine{1 + i % 5, 1};
  EXPECT_EQ(statementsToApprove({{1, 1}}), statementsToApprove(many));
}

// Approvals, un-approvals and deletions in a random order (fixed seed): afterwards every stock
// and completed quantity equals a recomputation over all approved documents.
TEST_P(RecalcTest, AnySequenceAgreesWithARecomputationFromScratch) {
  std::mt19937 random(20240517);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  TMaterialsInBill receipts;
  TMaterialsoutBill issues;
  TProductsinBill products;
  TBill* bills[] = {&receipts, &issues, &products};
  QList<std::pair<TBill*, int>> documents;
  for (int i = 0; i < 15; ++i) {
    TBill* bill = bills[i % 3];
    const int items = bill == &products ? 2 : 5;
    QList<TLine> lines;
    // Each document gets pick(4) + 1 lines, so 1 to 4, each of 0.5 to 20 in steps of 0.5. Halves
    // add exactly in binary, so the dumps compare exactly, and about a third of the documents get
    // direction -1.
    for (int l = pick(4); l >= 0; --l) lines << TLine{1 + pick(items), 0.5 * (1 + pick(40))};
    documents << std::pair{bill, newDocument(*bill, pick(3) == 0 ? -1 : 1, lines, 1 + pick(2))};
  }
  // (0.0: the reading takes a column's type from its first row.)
  const auto agreesWithScratch = [&] {
    // The recomputation sums sign times quantity over approved receipts, and minus that over
    // approved issues. The left join and coalesce give 0 to materials with no such lines.
    EXPECT_EQ(dumpOf(QStringLiteral("select Id, Stock from materials order by Id")),
              dumpOf(QStringLiteral(
                  "select m.Id, coalesce(sum(x.q), 0.0) from materials m left join ("
                  "select d.MaterialId as Id, h.SignId*d.Qty as q from materialsindl d, materialsin h "
                  "where h.Id=d.MastId and h.Checkman is not null union all "
                  "select d.MaterialId, -h.SignId*d.Qty from materialsoutdl d, materialsout h "
                  "where h.Id=d.MastId and h.Checkman is not null) x on x.Id=m.Id group by m.Id order by m.Id")));
    // An unapproved header fails the second join, so its lines add null, and sum skips them.
    EXPECT_EQ(dumpOf(QStringLiteral("select Id, ComQty from touchans order by Id")),
              dumpOf(QStringLiteral(
                  "select t.Id, coalesce(sum(h.SignId*d.Qty), 0.0) from touchans t left join productsindl d on d.TouchanId=t.Id "
                  "left join productsin h on h.Id=d.MastId and h.Checkman is not null group by t.Id order by t.Id")));
  };
  int approvals = 0, deletions = 0;
  for (int step = 0; step < 80 && !documents.isEmpty(); ++step) {
    const int which = pick(int(documents.size()));
    auto [bill, id] = documents[which];
    ASSERT_TRUE(bill->LoadBill(id));
    if (pick(6) == 0) {
      ASSERT_TRUE(bill->DeleteBill());  // the delete question is answered OK
      documents.removeAt(which);
      ++deletions;
    } else {
      ASSERT_TRUE(bill->ToggleCheck());
      approvals += bill->Checked() ? 1 : 0;
    }
    SCOPED_TRACE(step);
    agreesWithScratch();
  }
  // The run must exercise approval and deletion enough and leave some stock that is not zero, so
  // the agreement is not between columns of zeros.
  EXPECT_GT(approvals, 10);
  EXPECT_GT(deletions, 3);
  EXPECT_GT(count(QStringLiteral("select count(*) from materials where Stock<>0")), 0);
}

}  // namespace

INSTANTIATE_DB_TEST(RecalcTest);
