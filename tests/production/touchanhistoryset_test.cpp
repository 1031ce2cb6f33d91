// Order history: the completed orders, reopening ("返工"), the completion notes and the class
// search of the history tree.
#include <gtest/gtest.h>

#include "masterdata/productset.h"
#include "production/productionfixture.h"
#include "production/touchanhistoryset.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"

namespace {

// Fixture data: classes 03, 0301 and 04. Orders 1 to 3 are completed. Order 1 has a date and
// notes. Order 2 received 18 of 20. Order 3 received 31 of 30 and gets no date or notes argument.
// Order 4 (running) and order 5 (not started) exist so the completed-only readers have rows to
// leave out.
class TouchanHistoryTest : public ProductionDbTest {
protected:
  void SetUp() override {
    ProductionDbTest::SetUp();
    // The inserts are skipped when the base set-up skipped the test or failed fatally.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* code : {"03", "0301", "04"}) insertProductClass(QLatin1String(code));
    insertProduct(1, QStringLiteral("03"));
    insertProduct(2, QStringLiteral("0301"));
    insertProduct(3, QStringLiteral("04"));
    insertOrder(1, 1, 10, TouchanStatus::Completed, 10, completed, QStringLiteral("按期"));
    insertOrder(2, 2, 20, TouchanStatus::Completed, 18, completed);
    insertOrder(3, 3, 30, TouchanStatus::Completed, 31);
    insertOrder(4, 1, 40, TouchanStatus::Running);
    insertOrder(5, 1, 50, TouchanStatus::NotStarted);
  }

  // Collects the Id of each record the query counts, in display order. An active search filter
  // narrows this list, which is what the class search test checks.
  static QList<int> shownIds(const TTouchanViewSet& set) {
    QList<int> ids;
    const TDataSet* q = set.Query();
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, set.IdFld->Index()).toInt();
    return ids;
  }
  // Opens a new set for the status, so the result shows what a fresh reader loads from the
  // database, not what an already open set still holds.
  static QList<int> loaded(const QString& status) {
    TTouchanSet set;
    set.OpenByStatus(status);
    return shownIds(set);
  }

  // Completion date of orders 1 and 2. Tests compare it exactly, so it must read back unchanged at
  // midnight.
  const QDateTime completed{QDate(2024, 4, 1), QTime(0, 0)};
};

TEST_P(TouchanHistoryTest, ListsTheCompletedOrdersWithTheirCompletion) {
  TTouchanHistorySet set;
  set.OpenCompleted();
  EXPECT_EQ(shownIds(set), (QList<int>{1, 2, 3}));
  ASSERT_TRUE(set.Query()->Locate(QStringLiteral("Id"), 1));
  EXPECT_EQ(set.ComDateFld->AsDateTime(), completed);
  EXPECT_EQ(set.ComNotesFld->AsString(), QStringLiteral("按期"));
  EXPECT_DOUBLE_EQ(set.ComQtyFld->AsFloat(), 10.0);
  EXPECT_EQ(set.ComDateFld->DisplayLabel(), QStringLiteral("完工日期"));
  EXPECT_EQ(set.ComNotesFld->DisplayLabel(), QStringLiteral("完工备注"));
}

// Reopening clears the status to the not-started value and nulls ComDate. It keeps ComQty (18),
// and the already open set still lists order 2 until it is read again.
TEST_P(TouchanHistoryTest, ReopeningMakesTheOrderNotStartedAndKeepsItInTheOpenList) {
  TTouchanHistorySet set;
  set.OpenCompleted();
  ASSERT_TRUE(set.Query()->Locate(QStringLiteral("Id"), 2));
  ASSERT_TRUE(set.Reopen());
  EXPECT_EQ(set.StatusFld->AsString(), QString());
  EXPECT_TRUE(set.ComDateFld->IsNull());
  EXPECT_EQ(shownIds(set), (QList<int>{1, 2, 3}));
  EXPECT_EQ(column(QStringLiteral("Status"), 2).toString(), QString());
  EXPECT_TRUE(column(QStringLiteral("ComDate"), 2).isNull());
  EXPECT_DOUBLE_EQ(column(QStringLiteral("ComQty"), 2).toDouble(), 18.0);  // receipts stay counted

  // Read again: back in the order list as not started, not among the orders in execution.
  EXPECT_EQ(loaded(QString()), (QList<int>{2, 4, 5}));
  // The reopened order 2 is not running, so the Running reader still takes only order 4.
  EXPECT_EQ(loaded(TouchanStatus::Running), (QList<int>{4}));
  TTouchanHistorySet again;
  again.OpenCompleted();
  EXPECT_EQ(shownIds(again), (QList<int>{1, 3}));

  // An order deleted meanwhile: nothing changes.
  ASSERT_TRUE(again.Query()->Locate(QStringLiteral("Id"), 3));
  // The row is removed behind the loaded set. Both Reopen and SetComNotes then return false and
  // leave the loaded fields as they were: status Completed, notes empty.
  exec(QStringLiteral("delete from touchans where Id=3"), {});
  EXPECT_FALSE(again.Reopen());
  EXPECT_EQ(again.StatusFld->AsString(), TouchanStatus::Completed);
  EXPECT_FALSE(again.SetComNotes(QStringLiteral("迟")));
  EXPECT_EQ(again.ComNotesFld->AsString(), QString());
}

TEST_P(TouchanHistoryTest, CompletionNotesAreWrittenAndEmptyNotesStoreNone) {
  TTouchanHistorySet set;
  set.OpenCompleted();
  ASSERT_TRUE(set.Query()->Locate(QStringLiteral("Id"), 3));
  // Commas and single quotes are stored exactly as given, both in the field and in the table.
  ASSERT_TRUE(set.SetComNotes(QStringLiteral("超产 1 台, 客户'加单'")));
  EXPECT_EQ(set.ComNotesFld->AsString(), QStringLiteral("超产 1 台, 客户'加单'"));
  EXPECT_EQ(column(QStringLiteral("ComNotes"), 3).toString(), QStringLiteral("超产 1 台, 客户'加单'"));
  ASSERT_TRUE(set.Query()->Locate(QStringLiteral("Id"), 1));
  // Empty notes store NULL, not an empty string, and leave the completion date as it was.
  ASSERT_TRUE(set.SetComNotes(QString()));
  EXPECT_TRUE(column(QStringLiteral("ComNotes"), 1).isNull());
  EXPECT_TRUE(set.ComNotesFld->IsNull());
  EXPECT_EQ(column(QStringLiteral("ComDate"), 1).toDateTime(), completed);
}

// The class search works by code prefix: "03" also takes order 2 of subclass "0301", and an empty
// class id takes all three completed orders.
TEST_P(TouchanHistoryTest, AClassShowsItsOrdersAndThoseOfItsSubclasses) {
  TTouchanHistorySet set;
  set.OpenCompleted();
  const struct {
    const char* classId;
    QList<int> ids;
  } cases[] = {{"03", {1, 2}}, {"0301", {2}}, {"04", {3}}, {"", {1, 2, 3}}};
  for (const auto& c : cases) {
    set.Filter()->ClassIdFld->SetAsString(QLatin1String(c.classId));
    // The filter is activated again after each change of criterion so the new class id is applied.
    set.SetFilterActive(true);
    EXPECT_EQ(shownIds(set), c.ids) << c.classId;
  }
}

INSTANTIATE_DB_TEST(TouchanHistoryTest);

}  // namespace
