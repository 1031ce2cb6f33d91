// Demonstration and synthetic data: stock and completed quantities must agree with the approved
// documents, as if every document had been approved through the program.
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "admin/passwordhash.h"
#include "data/sql/database.h"
#include "schema/demodata.h"
#include "schema/scaledata.h"
#include "testsupport/testdb.h"
#include "schemarows.h"

namespace {

// A fixed day rather than the current date, so that generated documents, their yymm numbers and
// the later-date check get the same values on every run; the same-data test depends on this.
const QDate kToday(2024, 3, 15);

// Each row comes back as a list of column values in select order; the helpers below index columns
// by position.
QList<QVariantList> rows(const QString& sql) { return SchemaRows(sql); }

// Reads the first column of the first row. With no rows, value() gives an invalid QVariant, which
// converts to 0.
int count(const QString& sql) { return rows(sql).value(0).value(0).toInt(); }

// Sum of direction x quantity of the lines of approved documents, per item, added up here
// rather than by the database.
QHash<int, double> approvedSums(const QString& header, const QString& lines, const QString& item) {
  // Keyed by header Id. A header counts as approved when Checkman is set, whatever CheckTime
  // holds.
  QHash<int, bool> approved;
  // The header's SignId, used as the direction multiplier. The demo data includes SignId -1
  // headers (returns), so those lines subtract.
  QHash<int, int> sign;
  for (const auto& r : rows(QStringLiteral("select Id, SignId, Checkman from %1").arg(header))) {
    approved[r[0].toInt()] = !r[2].isNull();
    sign[r[0].toInt()] = r[1].toInt();
  }
  QHash<int, double> sums;
  // The item column name and table names are pasted into the SQL, so only fixed names from this
  // file may be passed.
  for (const auto& r : rows(QStringLiteral("select MastId, %1, Qty from %2").arg(item, lines)))
    if (approved.value(r[0].toInt())) sums[r[1].toInt()] += sign.value(r[0].toInt()) * r[2].toDouble();
  // Example: for a material, an approved receipt of 5 with SignId 1, an approved return of 2 with
  // SignId -1, and an unapproved receipt of 9 give 5 - 2 = 3. Items with no approved line have no
  // entry, and value() reads them as 0.
  return sums;
}

// Stock must equal approved receipts minus approved issues per material. ComQty must equal
// approved product receipts per order. Both allow a 1e-6 tolerance for floating-point sums.
void expectStockAndCompletionAgree() {
  // Receipt lines name the material in MaterialId. Product receipt lines, below, name the order in
  // TouchanId instead.
  const auto in = approvedSums(QStringLiteral("materialsin"), QStringLiteral("materialsindl"), QStringLiteral("MaterialId"));
  const auto out = approvedSums(QStringLiteral("materialsout"), QStringLiteral("materialsoutdl"), QStringLiteral("MaterialId"));
  const auto made = approvedSums(QStringLiteral("productsin"), QStringLiteral("productsindl"), QStringLiteral("TouchanId"));
  // Mismatches are counted rather than asserted per row, so that a broken generator gives one
  // failure with a count, not hundreds.
  int mismatches = 0;
  for (const auto& r : rows(QStringLiteral("select Id, Stock from materials"))) {
    const double expected = in.value(r[0].toInt()) - out.value(r[0].toInt());
    // A null Stock counts as a mismatch even where the expected value is 0. A material no document
    // touches must therefore hold 0, not null.
    if (r[1].isNull() || std::fabs(r[1].toDouble() - expected) > 1e-6) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0) << "materials whose stock differs from the approved documents";
  mismatches = 0;
  // ComQty is likewise required to be non-null, and 0 for orders with no approved receipt.
  for (const auto& r : rows(QStringLiteral("select Id, ComQty from touchans")))
    if (r[1].isNull() || std::fabs(r[1].toDouble() - made.value(r[0].toInt())) > 1e-6) ++mismatches;
  EXPECT_EQ(mismatches, 0) << "orders whose completed quantity differs from the approved receipts";
}

// Numbers as the program gives them: prefix + yymm of the date + a counter from 0001 per
// table and month, growing with the Id.
void expectDocumentNumbers(const QString& table, const QString& prefix) {
  // Names the table in any failure, since this runs for several tables.
  SCOPED_TRACE(table.toStdString());
  // The prefix goes into the pattern unescaped, so it must be plain letters. Example: MI24030007
  // gives captured(1) = "2403" and captured(2) = "0007".
  const QRegularExpression pattern(QStringLiteral("^%1(\\d{4})(\\d{4})$").arg(prefix));
  // Holds the last counter seen per yymm. Because it is local, every table starts its own count.
  QHash<QString, int> last;
  // Ordered by Id, so counters must rise with Id and without gaps.
  for (const auto& r : rows(QStringLiteral("select Id, Code, BizDate from %1 order by Id").arg(table))) {
    const auto m = pattern.match(r[1].toString());
    ASSERT_TRUE(m.hasMatch()) << r[1].toString().toStdString();
    // Handles BizDate whether the driver returns a date-time or text. For text, the first ten
    // characters are read as an ISO date.
    const QDate date = r[2].toDateTime().date().isValid() ? r[2].toDateTime().date()
                                                          : QDate::fromString(r[2].toString().left(10), Qt::ISODate);
    EXPECT_EQ(m.captured(1), date.toString(QStringLiteral("yyMM"))) << r[1].toString().toStdString();
    // The first document of a month must be 0001, because last.value gives 0. After that each is
    // the previous counter plus one; 0001 then 0003 fails.
    EXPECT_EQ(m.captured(2).toInt(), last.value(m.captured(1)) + 1) << r[1].toString().toStdString();
    last[m.captured(1)] = m.captured(2).toInt();
  }
}

// A TEST_P fixture, so each case below runs once for each parameter that INSTANTIATE_DB_TEST at
// the end supplies.
class DemoDataTest : public DbTest {};

TEST_P(DemoDataTest, DemoDataIsConsistentWithTheApprovedDocuments) {
  // Loads the demonstration set into the fixture's fresh database.
  InstallDemoData(*Database, kToday);
  EXPECT_GE(count(QStringLiteral("select count(*) from materials")), 300);
  EXPECT_GE(count(QStringLiteral("select count(*) from products")), 20);
  expectStockAndCompletionAgree();
  // Agreement with the documents alone would allow negative stock, so this is checked separately.
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where Stock < 0")), 0);

  // Orders in every status, documents of every kind approved and waiting, returns included.
  for (const char* status : {"", "执行", "暂停", "完工"})
    EXPECT_GT(count(QStringLiteral("select count(*) from touchans where Status='%1'").arg(QString::fromUtf8(status))), 0)
        << status;
  // Each document kind must have approved documents, waiting documents and returns.
  for (const char* table : {"materialsin", "materialsout", "productsin"}) {
    SCOPED_TRACE(table);
    // Approval is recorded in two columns. Both are checked together, so a half-set state does not
    // satisfy either count.
    EXPECT_GT(count(QStringLiteral("select count(*) from %1 where Checkman is not null and CheckTime is not null").arg(QLatin1String(table))), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from %1 where Checkman is null and CheckTime is null").arg(QLatin1String(table))), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from %1 where SignId = -1").arg(QLatin1String(table))), 0);
    // This is a text comparison against the day after kToday, so a BizDate with a time on kToday
    // still sorts below it and passes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where BizDate > '2024-03-16'").arg(QLatin1String(table))), 0);
  }
  // Counters are kept per table, so materialsin and productsin each begin at 0001 every month
  // although both use MI.
  expectDocumentNumbers(QStringLiteral("materialsin"), QStringLiteral("MI"));
  expectDocumentNumbers(QStringLiteral("materialsout"), QStringLiteral("MT"));
  expectDocumentNumbers(QStringLiteral("productsin"), QStringLiteral("MI"));

  // Every issue names an order that the program can open; BOMs have 3 to 12 lines.
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsout o where not exists "
                                 "(select 1 from touchans t where t.Id = o.TouchanId)")), 0);
  // Finds the smallest and largest line count over products that have any BOM lines. Products with
  // no lines are not in this result, which is why the next checks also assert that every product
  // has a BOM.
  const auto bomSizes = rows(QStringLiteral("select min(c), max(c) from (select ProductId, count(*) c from productbom group by ProductId) b"));
  EXPECT_GE(bomSizes[0][0].toInt(), 3);
  EXPECT_LE(bomSizes[0][1].toInt(), 12);
  // Together with the min and max above, this makes every product's BOM hold 3 to 12 lines.
  EXPECT_EQ(count(QStringLiteral("select count(*) from products p where not exists (select 1 from productbom b where b.ProductId = p.Id)")), 0);
}

TEST_P(DemoDataTest, DemoOperatorsAndCompanyAreThere) {
  InstallDemoData(*Database, kToday);
  // Excludes the built-in operator, leaving only the ones the demo data adds.
  const auto ops = rows(QStringLiteral("select LoginId, Password, Rights from operator where LoginId <> 'sa' order by LoginId"));
  ASSERT_EQ(ops.size(), 2);
  for (const auto& op : ops) {
    // Passwords are stored as hashes, so they are checked through VerifyPassword rather than
    // compared as text.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("1234"), op[1].toString())) << op[0].toString().toStdString();
    // Only the leading comma of the stored rights text is checked.
    EXPECT_TRUE(op[2].toString().startsWith(QLatin1Char(',')));
  }
  // The company settings live in the row with Id 0.
  const auto company = rows(QStringLiteral("select CompanyName from company where Id = 0"));
  ASSERT_EQ(company.size(), 1);
  EXPECT_GE(company[0][0].toString().size(), 4);
}

// Installs twice into an emptied database and compares the results. The data must depend only on
// kToday, not on randomness or the clock.
TEST_P(DemoDataTest, DemoDataIsTheSameOnEveryRun) {
  InstallDemoData(*Database, kToday);
  const auto first = rows(QStringLiteral("select Id, Code, Name, Stock from materials order by Id"));
  const auto orders = rows(QStringLiteral("select Id, ProductId, Qty, Status, ComQty from touchans order by Id"));
  // Referrers are deleted before what they refer to: lines, then headers, orders, BOM, products,
  // materials and classes. Otherwise the schema's delete refusals would throw.
  for (const char* table : {"productsindl", "productsin", "materialsoutdl", "materialsout", "materialsindl",
                            "materialsin", "touchans", "productbom", "products", "materials", "productclass",
                            "materialclass", "company"})
    Database->Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
  // The built-in sa operator stays, as the schema seeded it. Only the demo operators go, so they
  // can be added again.
  Database->Execute(QStringLiteral("delete from operator where LoginId <> 'sa'"));
  InstallDemoData(*Database, kToday);
  EXPECT_EQ(rows(QStringLiteral("select Id, Code, Name, Stock from materials order by Id")), first);
  EXPECT_EQ(rows(QStringLiteral("select Id, ProductId, Qty, Status, ComQty from touchans order by Id")), orders);
}

TEST_P(DemoDataTest, ScaleDataHasTheRequestedSizeAndIsConsistent) {
  // Scale factor 1 gives 1000 materials, 200 products, 200 orders and 440 documents in all.
  InstallScaleData(*Database, 1, kToday);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 1000);
  EXPECT_EQ(count(QStringLiteral("select count(*) from products")), 200);
  EXPECT_EQ(count(QStringLiteral("select count(*) from touchans")), 200);
  EXPECT_EQ(count(QStringLiteral("select (select count(*) from materialsin) + (select count(*) from materialsout) + "
                                 "(select count(*) from productsin)")),
            440);
  const int bomLines = count(QStringLiteral("select count(*) from productbom"));
  // With 200 products, 1600 to 2400 lines means an average of 8 to 12 BOM lines per product.
  EXPECT_GE(bomLines, 1600);
  EXPECT_LE(bomLines, 2400);
  // Orders in every status, documents approved and not.
  EXPECT_EQ(count(QStringLiteral("select count(distinct coalesce(Status, '')) from touchans")), 4);
  EXPECT_GT(count(QStringLiteral("select count(*) from productsin where Checkman is null")), 0);
  EXPECT_GT(count(QStringLiteral("select count(*) from productsin where Checkman is not null")), 0);
  expectStockAndCompletionAgree();
  expectDocumentNumbers(QStringLiteral("materialsin"), QStringLiteral("MI"));
  expectDocumentNumbers(QStringLiteral("materialsout"), QStringLiteral("MT"));
}

// Creates the parameterised instances of every TEST_P above.
INSTANTIATE_DB_TEST(DemoDataTest);

}  // namespace
