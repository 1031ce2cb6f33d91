// Data initialisation: which tables each scope empties and which it leaves, the stock reset of
// the business scope, and a failure at any statement leaving every table as it was.
#include <gtest/gtest.h>

#include "data/errors.h"
#include "maintenance/cleardata.h"
#include "maintenancefixture.h"

namespace {

// The business data plus a material class and a filled plan row give the kept tables rows that a
// clear reaching too far would change.
class ClearDataTest : public MaintenanceDbTest {
protected:
  void SetUp() override {
    MaintenanceDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    insertBusinessData();
    Database->Execute(QStringLiteral("insert into materialclass(Code,Name) values('01','原料')"));
    Database->Execute(QStringLiteral("update backup set TypeId=2, BackDir='/srv/bk/'"));
  }
  static int rows(const QString& table) { return count(QStringLiteral("select count(*) from ") + table); }
};

TEST_P(ClearDataTest, EachScopeEmptiesItsTablesAndKeepsTheRest) {
  const QStringList documents = {"materialsindl", "materialsin", "materialsoutdl", "materialsout",
                                 "productsindl",  "productsin",  "touchans"};
  const QStringList masterData = {"productbom", "products", "materials"};
  const QStringList kept = {"materialclass", "productclass", "operator", "keyvalue", "syscols", "report", "backup",
                            "materialsintype"};
  for (const TClearScope scope : {TClearScope::Business, TClearScope::All}) {
    const std::string label = scope == TClearScope::All ? "all" : "business";
    // Each pass first empties every table the All scope clears and inserts the business data
    // again, so both scopes start from the same rows.
    for (const QString& t : ClearedTables(TClearScope::All)) Database->Execute(QStringLiteral("delete from ") + t);
    insertBusinessData();
    ASSERT_GT(stock(1), 0);
    // The kept tables are compared as text before and after, so any changed or deleted row shows
    // up.
    const QString keptBefore = dump(kept);
    for (const QString& t : documents + masterData) ASSERT_GT(rows(t), 0) << t.toStdString();

    ClearData(scope);
    for (const QString& t : documents) EXPECT_EQ(rows(t), 0) << label << " " << t.toStdString();
    // Master data is emptied only by the All scope; the Business scope must leave it in place.
    for (const QString& t : masterData) EXPECT_EQ(rows(t) == 0, scope == TClearScope::All) << label << " " << t.toStdString();
    EXPECT_EQ(dump(kept), keptBefore) << label;
    if (scope == TClearScope::Business)  // the stock came from the deleted documents
      EXPECT_EQ(count(QStringLiteral("select count(*) from materials where Stock<>0 or Stock is null")), 0);
  }
  // After the business scope the next approval finds the stock it expects.
  for (const QString& t : ClearedTables(TClearScope::All)) Database->Execute(QStringLiteral("delete from ") + t);
  insertBusinessData();
  ClearData(TClearScope::Business);
  // After the Business clear, material 2 had a stock of 7; a receipt of 4 giving 4 shows that its
  // stock was reset to 0. Material 1's stock of 70 is also back to 0.
  insertOrder(1, 1, 10, QStringLiteral("执行"));
  addReceipt(2, 4);
  EXPECT_DOUBLE_EQ(stock(2), 4);
  EXPECT_DOUBLE_EQ(stock(1), 0);
}

TEST_P(ClearDataTest, AFailureAtAnyStatementLeavesEveryTableAsItWas) {
  const QString before = everything();
  for (const TClearScope scope : {TClearScope::Business, TClearScope::All}) {
    // The Business scope runs one statement more than its table count, the stock reset, so n
    // covers every statement up to and including the last.
    const int statements = ClearedTables(scope).size() + (scope == TClearScope::Business ? 1 : 0);
    for (int n = 1; n <= statements; ++n) {
      Database->FailStatementAt(n);
      EXPECT_THROW(ClearData(scope), EError) << n;
      // A transaction level of 0 shows that the failed clear closed its transaction instead of
      // leaving it open.
      EXPECT_EQ(Database->TransactionLevel(), 0);
      EXPECT_EQ(everything(), before) << n;
    }
  }
  // Leaves the failure point at 0 rather than at the last n of the loop.
  Database->FailStatementAt(0);
}

INSTANTIATE_DB_TEST(ClearDataTest);

}  // namespace
