// Document numbers: prefix, the server's month, a counter per table and month.
#include "data/sql/database.h"
#include "data/sql/doccode.h"
#include "data/errors.h"
#include "testsupport/testdb.h"

namespace {

// A day of its own: the counting does not depend on when the test runs (nor races month end).
const QDate kDay(2026, 3, 31);
const QString kMonth = QStringLiteral("2603");

// Numbers are handed out inside the transaction that stores them.
QString code(const QString& prefix, const QString& table) {
  QString made;
  InTransaction([&] { made = NewDocCode(prefix, table, kDay); });
  return made;
}

void insertHeader(const QString& table, int id, const QString& code) {
  const QString extra = table == "materialsin" ? ",TypeId" : table == "materialsout" ? ",TouchanId" : "";
  const QString extraValue = table == "materialsin" ? ",1" : table == "materialsout" ? ",null" : "";
  Database->Execute(QString("insert into %1(Id,Code,BizDate,SignId,Billman,BillTime%2) "
                            "values (:Id,:Code,:D,1,'sa',:D%3)")
                        .arg(table, extra, extraValue),
                    {DBParam("Id", id), DBParam("Code", code), DBParam("D", QDateTime::currentDateTime())});
}

}  // namespace

TEST(NextDocCodeTest, CounterRules) {
  struct Case {
    const char* highest;
    const char* next;
  };
  const Case cases[] = {
      {"", "MI07110001"},
      {"MI07110001", "MI07110002"},
      {"MI07110041", "MI07110042"},
      {"MI07110999", "MI07111000"},
      {"MI07119998", "MI07119999"},
  };
  for (const auto& c : cases) EXPECT_EQ(NextDocCode("MI0711", c.highest), c.next) << c.highest;

  // The 10,000th number of a month would sort before 9999 and repeat forever: refused.
  EXPECT_THROW(NextDocCode("MI0711", "MI07119999"), EError);
  // A hand-typed number that does not end in four digits cannot be counted on.
  for (const char* bad : {"MI0711abcd", "MI0711 123", "MI0711+123", "X"})
    EXPECT_THROW(NextDocCode("MI0711", bad), EError) << bad;
}

class DocCodeTest : public DbTest {};
INSTANTIATE_DB_TEST(DocCodeTest);

TEST_P(DocCodeTest, CountsPerTableAndMonthWithoutFillingGaps) {
  const QString month = kMonth;
  EXPECT_EQ(code("MI", "materialsin"), "MI" + month + "0001");
  insertHeader("materialsin", 1, "MI" + month + "0001");
  EXPECT_EQ(code("MI", "materialsin"), "MI" + month + "0002");
  // Receipts of finished products share the prefix but count on their own; issues use MT.
  EXPECT_EQ(code("MI", "productsin"), "MI" + month + "0001");
  EXPECT_EQ(code("MT", "materialsout"), "MT" + month + "0001");

  insertHeader("materialsin", 2, "MI" + month + "0041");
  insertHeader("materialsin", 3, "MI" + month + "0005");
  EXPECT_EQ(code("MI", "materialsin"), "MI" + month + "0042");

  // Higher numbers of an earlier month do not count.
  insertHeader("productsin", 1, "MI07119999");
  EXPECT_EQ(code("MI", "productsin"), "MI" + month + "0001");

  insertHeader("materialsout", 1, "MT" + month + "9999");
  EXPECT_THROW(code("MT", "materialsout"), EError);
  EXPECT_THROW(code("MI", "materialsin; drop table Materials"), EError);
  // Outside a transaction the number would be free again before it is stored.
  EXPECT_THROW(NewDocCode("MI", "materialsin", kDay), EError);
}

// Without a day the server's month counts; the month is read on both sides of the call, so a run
// across the turn of a month still knows both candidates.
TEST_P(DocCodeTest, TheServersMonthCountsByDefault) {
  const QString before = Database->ServerDate().toString("yyMM");
  QString made;
  InTransaction([&] { made = NewDocCode("MI", "materialsin"); });
  const QString after = Database->ServerDate().toString("yyMM");
  EXPECT_TRUE(made == "MI" + before + "0001" || made == "MI" + after + "0001") << made.toStdString();
}
