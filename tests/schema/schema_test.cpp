// The database contract: refusals the program relies on, name matching, seed rows, views.
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "admin/passwordhash.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "schema/schemainstaller.h"
#include "testsupport/testdb.h"
#include "schemarows.h"

namespace {

// Each row is a list of column values in select order.
QList<QVariantList> rows(const QString& sql) { return SchemaRows(sql); }

// Returns the first column of the first row, or an invalid QVariant when there are no rows. Counts
// read from that invalid value come out as 0.
QVariant scalar(const QString& sql) {
  const auto r = rows(sql);
  return r.isEmpty() ? QVariant() : r.first().value(0);
}

// "where 1=0" returns no rows, but the record still lists the relation's columns in their defined
// order.
QStringList columnsOf(const QString& relation) {
  QSqlQuery q(Database->Connection());
  // The relation name is pasted in unquoted, so PostgreSQL reports the names folded to lower case.
  q.exec(QStringLiteral("select * from %1 where 1=0").arg(relation));
  QStringList names;
  for (int c = 0; c < q.record().count(); ++c) names << q.record().fieldName(c);
  return names;
}

// Failures reach the tests as thrown EError, which the refusal checks rely on.
void exec(const QString& sql) { Database->Execute(sql); }

// Master data most refusal cases start from: classes 01 > 0101 on both sides, a material and a
// product filed in the lower class, and an order for the product.
void insertBaseRows() {
  // Material 2 has no class. Product 2 has no order and no BOM, so it can be deleted freely. Order
  // 1 refers to product 1.
  for (const char* sql : {
           "insert into materialclass (Code, Name) values ('01', '钢材')",
           "insert into materialclass (Code, Name) values ('0101', '圆钢')",
           "insert into productclass (Code, Name) values ('01', '电机')",
           "insert into productclass (Code, Name) values ('0101', '三相电机')",
           "insert into materials (Id, ClassId, Code, Name) values (1, '0101', 'M1', '圆钢')",
           "insert into materials (Id, ClassId, Code, Name) values (2, null, 'M2', '螺栓')",
           "insert into products (Id, ClassId, Code, Name) values (1, '0101', 'P1', '电机')",
           "insert into products (Id, ClassId, Code, Name) values (2, '0101', 'P2', '水泵')",
           "insert into touchans (Id, ProductId, Qty, Status) values (1, 1, 10, '执行')",
       })
    exec(QString::fromUtf8(sql));
}

// Each TEST_P below runs once per parameter supplied by INSTANTIATE_DB_TEST.
class SchemaTest : public DbTest {};

// ---------------------------------------------------------------------------------------------
// Refusals

struct RefusalCase {
  // Identifies the case in failure traces.
  const char* name;
  // Run after the base rows, before the refused delete.
  QStringList setup;     // rows that refer to the row
  // Must throw while the setup rows are in place, then delete at least one row once release has
  // run.
  QString deletion;      // refused while they exist
  // Run in the listed order, since a later statement may depend on an earlier one having gone.
  QStringList release;   // removes the referrers (as the program or data clearing would)
};

QList<RefusalCase> refusalCases() {
  // Each document header refers to an order or type that the base rows or seeds provide, so its
  // own insert is accepted.
  const QString receipt = QStringLiteral("insert into materialsin (Id, Code, SignId, TypeId) values (1, 'MI26010001', 1, 1)");
  const QString issue = QStringLiteral("insert into materialsout (Id, Code, SignId, TouchanId) values (1, 'MT26010001', 1, 1)");
  const QString productReceipt = QStringLiteral("insert into productsin (Id, Code, SignId) values (1, 'MI26010001', 1)");
  // Mixed-case table names in the deletions also test that names match regardless of case. The
  // class cases delete by prefix, so '01%' covers 01 and 0101 together.
  return {
      {"MaterialWithBomLine",
       {QStringLiteral("insert into productbom (Id, ProductId, MaterialId, Qty) values (1, 2, 1, 3)")},
       QStringLiteral("delete from Materials where Id=1"),
       {QStringLiteral("delete from productbom where ProductId=2")}},
      {"MaterialWithReceiptLine",
       {receipt, QStringLiteral("insert into materialsindl (dlId, MastId, MaterialId, Qty) values (1, 1, 1, 5)")},
       QStringLiteral("delete from materials where Id=1"),
       {QStringLiteral("delete from materialsindl where MastId=1"), QStringLiteral("delete from materialsin where Id=1")}},
      {"MaterialWithIssueLine",
       {issue, QStringLiteral("insert into materialsoutdl (dlId, MastId, MaterialId, Qty) values (1, 1, 1, 5)")},
       QStringLiteral("delete from Materials where Id=1"),
       {QStringLiteral("delete from materialsoutdl where MastId=1")}},
      {"ProductWithOrder", {}, QStringLiteral("delete from Products where Id=1"),
       {QStringLiteral("delete from touchans where Id=1")}},
      {"MaterialClassSubtreeWithMember", {}, QStringLiteral("delete from materialclass where Code like '01%'"),
       {QStringLiteral("update Materials set ClassId=null where Id=1")}},
      {"MaterialClassWithMember", {}, QStringLiteral("delete from materialclass where Code='0101'"),
       {QStringLiteral("delete from materials where Id=1")}},
      {"ProductClassSubtreeWithMembers", {}, QStringLiteral("delete from productclass where Code like '01%'"),
       {QStringLiteral("delete from touchans"), QStringLiteral("delete from products")}},
      {"OrderWithIssue", {issue}, QStringLiteral("delete from touchans where Id=1"),
       {QStringLiteral("delete from materialsout")}},
      {"OrderWithProductReceiptLine",
       {productReceipt, QStringLiteral("insert into productsindl (dlId, MastId, TouchanId, Qty) values (1, 1, 1, 2)")},
       QStringLiteral("delete from Touchans where Id=1"),
       {QStringLiteral("delete from Productsindl where MastId=1")}},
      {"ReceiptHeaderWithLines",
       {receipt, QStringLiteral("insert into materialsindl (dlId, MastId, MaterialId, Qty) values (1, 1, 2, 5)")},
       QStringLiteral("delete from materialsin where Id=1"),
       {QStringLiteral("delete from materialsindl where MastId=1")}},
      {"IssueHeaderWithLines",
       {issue, QStringLiteral("insert into materialsoutdl (dlId, MastId, MaterialId, Qty) values (1, 1, 2, 5)")},
       QStringLiteral("delete from materialsout where Id=1"),
       {QStringLiteral("delete from materialsoutdl where MastId=1")}},
      {"ProductReceiptHeaderWithLines",
       {productReceipt, QStringLiteral("insert into productsindl (dlId, MastId, TouchanId, Qty) values (1, 1, 1, 2)")},
       QStringLiteral("delete from productsin where Id=1"),
       {QStringLiteral("delete from productsindl where MastId=1")}},
  };
}

// Each case runs inside its own outer transaction, so cases do not see each other's rows.
TEST_P(SchemaTest, DeletesOfReferencedRowsAreRefusedUntilTheReferrersAreGone) {
  for (const RefusalCase& c : refusalCases()) {
    SCOPED_TRACE(c.name);
    // The outer transaction is rolled back at the end of the case, which lets the next case insert
    // the same Ids again.
    Database->BeginTrans();
    insertBaseRows();
    for (const QString& sql : c.setup) exec(sql);
    Database->BeginTrans();  // the refused statement may spoil the surrounding transaction on PostgreSQL
    EXPECT_THROW(Database->ExecSQL(c.deletion), EError);
    // Ends only the inner level. The outer transaction stays open with the base and setup rows
    // intact.
    Database->RollbackTrans();
    for (const QString& sql : c.release) exec(sql);
    // After release, the same statement must delete at least one row.
    EXPECT_GE(Database->ExecSQL(c.deletion), 1);
    Database->RollbackTrans();
  }
}

// Deletes of rows nothing refers to go through.
TEST_P(SchemaTest, ClassesAndProductsWithoutReferrersAreDeleted) {
  insertBaseRows();
  // Product 2 has no BOM lines, so this deletes nothing and throws nothing.
  EXPECT_EQ(Database->ExecSQL(QStringLiteral("delete from productbom where ProductId=2")), 0);
  EXPECT_EQ(Database->ExecSQL(QStringLiteral("delete from Products where Id=2")), 1);
  // Two classes, a parent and a child, with no members.
  exec(QStringLiteral("insert into materialclass (Code, Name) values ('02', '空类'), ('0201', '空子类')"));
  // The prefix delete removes both the parent and the child class.
  EXPECT_EQ(Database->ExecSQL(QStringLiteral("delete from materialclass where Code like '02%'")), 2);
  // Only the base rows' material classes 01 and 0101 remain.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from materialclass")).toInt(), 2);
}

// Applies the table order used for clearing data to a database where every kind of reference
// exists. Each delete must pass the rules.
TEST_P(SchemaTest, DataClearingOrderPassesEveryRule) {
  insertBaseRows();
  for (const char* sql : {
           "insert into productbom (Id, ProductId, MaterialId, Qty) values (1, 1, 1, 3)",
           "insert into materialsin (Id, Code, SignId, TypeId) values (1, 'MI26010001', 1, 1)",
           "insert into materialsindl (dlId, MastId, MaterialId, Qty) values (1, 1, 1, 5)",
           "insert into materialsout (Id, Code, SignId, TouchanId) values (1, 'MT26010001', 1, 1)",
           "insert into materialsoutdl (dlId, MastId, MaterialId, Qty) values (1, 1, 2, 5)",
           "insert into productsin (Id, Code, SignId) values (1, 'MI26010001', 1)",
           "insert into productsindl (dlId, MastId, TouchanId, Qty) values (1, 1, 1, 2)",
       })
    exec(QString::fromUtf8(sql));
  Database->BeginTrans();
  // Lines go before their headers, issues and product receipts before orders, orders before
  // products, and BOM lines before products and materials.
  for (const char* table : {"materialsindl", "materialsin", "materialsoutdl", "materialsout", "productsindl",
                            "productsin", "touchans", "productbom", "products", "materials"})
    EXPECT_NO_THROW(exec(QStringLiteral("delete from %1").arg(QLatin1String(table)))) << table;
  Database->CommitTrans();
  // Classes are not in the clearing list, so the two material classes survive.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from materialclass")).toInt(), 2);
}

// ---------------------------------------------------------------------------------------------
// Stored forms of empty values

TEST_P(SchemaTest, EmptyClassCodeIsStoredAsNull) {
  // An empty ClassId, whether inserted or updated, is stored as null and reads back as null.
  insertBaseRows();
  struct Case { const char* sql; const char* check; };
  const Case cases[] = {
      {"insert into Materials (Id, ClassId, Code) values (10, '', 'X')", "select ClassId from materials where Id=10"},
      {"update materials set ClassId='' where Id=1", "select ClassId from materials where Id=1"},
      {"insert into Products (Id, ClassId, Code) values (10, '', 'X')", "select ClassId from products where Id=10"},
      {"update products set ClassId='' where Id=1", "select ClassId from products where Id=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_NO_THROW(exec(QString::fromUtf8(c.sql)));
    const auto r = rows(QString::fromUtf8(c.check));
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.first().first().isNull());
  }
  // A code naming no class is still refused.
  EXPECT_THROW(exec(QStringLiteral("update materials set ClassId='99' where Id=2")), EError);
}

TEST_P(SchemaTest, OrderWithoutStatusIsListedAsNotStarted) {
  insertBaseRows();
  // Covers three ways to leave Status empty: an explicit null parameter here, an omitted column,
  // and an update to null.
  Database->Execute(QStringLiteral("insert into touchans (Id, ProductId, Qty, Status) values (:Id, :ProductId, :Qty, :Status)"),
                    {DBParam(QStringLiteral("Id"), 2), DBParam(QStringLiteral("ProductId"), 1),
                     DBParam(QStringLiteral("Qty"), 5.0), DBParam(QStringLiteral("Status"), QVariant())});
  exec(QStringLiteral("insert into touchans (Id, ProductId, Qty) values (3, 1, 5)"));
  exec(QStringLiteral("update touchans set Status=null where Id=1"));
  // All three orders match Status='', so each of the three ways reads back as the empty status,
  // not as null.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from touchans where Status=''")).toInt(), 3);
  // In the view they count as not completed.
  EXPECT_EQ(scalar(QString::fromUtf8("select count(*) from TouchanView where Status<>'完工'")).toInt(), 3);
}

// ---------------------------------------------------------------------------------------------
// Names and views

TEST_P(SchemaTest, MixedCaseNamesReachTheSameTables) {
  // Each statement uses a different spelling of a table name, and the reads use another.
  insertBaseRows();
  exec(QStringLiteral("insert into Productsin (Id, Code, SignId) values (1, 'MI26010001', 1)"));
  exec(QStringLiteral("insert into Productsindl (dlId, MastId, TouchanId, Qty) values (1, 1, 1, 4)"));
  exec(QStringLiteral("update Touchans set ComQty=4 where Id=1"));
  exec(QStringLiteral("insert into Company (Id, CompanyName, Updated) values (0, 'ACME', FALSE)"));
  EXPECT_EQ(scalar(QStringLiteral("select Qty from productsindl where dlId=1")).toDouble(), 4);
  EXPECT_EQ(scalar(QStringLiteral("select ComQty from touchans where Id=1")).toDouble(), 4);
  EXPECT_EQ(scalar(QStringLiteral("select CompanyName from company where Id=0")).toString(), QStringLiteral("ACME"));
  // Upper-case name, same table: the two base materials.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from MATERIALS")).toInt(), 2);
}

TEST_P(SchemaTest, ViewsCarryTheListedColumns) {
  // The exact column list and order of the BOM view.
  const QStringList bomColumns = QStringLiteral(
      "DeleId,Id,ProductId,MaterialId,Qty,Notes,BomS01,BomS02,BomS03,MaterialCode,MaterialName,MaterialS1,"
      "MaterialS2,MaterialS3,MaterialS4,MaterialS5,MaterialPrice,RowVer").split(QLatin1Char(','));
  // The exact column list and order of the order view.
  const QStringList orderColumns = QStringLiteral(
      "Id,ProductId,TouDate,Qty,ComQty,ComDate,ComNotes,Notes,Status,ProductClassId,ProductCode,ProductName,"
      "ProductLookId,ProductS1,ProductS2,ProductS3,ProductS4,ProductS5,RowVer").split(QLatin1Char(','));
  // PostgreSQL folds unquoted names; SQLite keeps them as written.
  const auto expected = [this](QStringList names) {
    // PostgreSQL returns the lower-cased names.
    if (IsPostgres()) for (QString& n : names) n = n.toLower();
    return names;
  };
  EXPECT_EQ(columnsOf(QStringLiteral("ProductBomView")), expected(bomColumns));
  EXPECT_EQ(columnsOf(QStringLiteral("TouchanView")), expected(orderColumns));

  insertBaseRows();
  // A non-ASCII value that must survive the round trip through the view unchanged.
  exec(QStringLiteral("update materials set S1='Φ20', Price=4.5 where Id=1"));
  exec(QStringLiteral("insert into productbom (Id, ProductId, MaterialId, Qty, BomS01) values (7, 1, 1, 2.5, 'a')"));
  // Checks values through the view, not only column names.
  const auto bom = rows(QStringLiteral("select DeleId, Id, Qty, MaterialCode, MaterialS1, MaterialPrice, BomS01 from ProductBomView"));
  ASSERT_EQ(bom.size(), 1);
  EXPECT_EQ(bom[0][0].toInt(), 7);
  // DeleId and Id both carry the BOM line's Id, 7.
  EXPECT_EQ(bom[0][1].toInt(), 7);
  EXPECT_DOUBLE_EQ(bom[0][2].toDouble(), 2.5);
  EXPECT_EQ(bom[0][3].toString(), QStringLiteral("M1"));
  EXPECT_EQ(bom[0][4].toString(), QStringLiteral("Φ20"));
  EXPECT_DOUBLE_EQ(bom[0][5].toDouble(), 4.5);
  EXPECT_EQ(bom[0][6].toString(), QStringLiteral("a"));
  const auto order = rows(QStringLiteral("select Id, ProductClassId, ProductCode, Status from TouchanView"));
  ASSERT_EQ(order.size(), 1);
  // The view takes the product class from product 1, filed in 0101.
  EXPECT_EQ(order[0][1].toString(), QStringLiteral("0101"));
  EXPECT_EQ(order[0][2].toString(), QStringLiteral("P1"));
  EXPECT_EQ(order[0][3].toString(), QString::fromUtf8("执行"));
}

TEST_P(SchemaTest, FirstOrderOnAnEmptyTableGetsIdOne) {
  // On an empty table max(Id) is null, which NextId turns into 1. After the base rows, with order
  // 1 present, it returns 2.
  EXPECT_EQ(SharedRecordSet->NextId(QStringLiteral("select max(Id) from touchans")), 1);
  insertBaseRows();
  EXPECT_EQ(SharedRecordSet->NextId(QStringLiteral("select max(Id) from touchans")), 2);
}

// ---------------------------------------------------------------------------------------------
// Seed rows

TEST_P(SchemaTest, BuiltInOperatorHasTheEmptyPasswordHashed) {
  // The built-in operator sa.
  const auto sa = rows(QStringLiteral("select Password, Rights from operator where LoginId='sa'"));
  ASSERT_EQ(sa.size(), 1);
  const QString stored = sa[0][0].toString();
  EXPECT_TRUE(IsPasswordHash(stored));
  // The password stored for sa is the empty password, hashed.
  EXPECT_TRUE(VerifyPassword(QString(), stored));
  EXPECT_FALSE(VerifyPassword(QStringLiteral("sa"), stored));
  // sa's rights text is empty.
  EXPECT_TRUE(sa[0][1].toString().isEmpty());
  // sa is the only seeded operator.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from operator")).toInt(), 1);
}

TEST_P(SchemaTest, CaptionSettingsHoldTheDefaultCaptions) {
  // Two groups of 15 captions followed by 3 more, in key order 1001 to 1033.
  const QStringList expected = QString::fromUtf8(
      "助查码,分类编码,货号,品名,规格,型号,品牌,包装,单位,入库价,出库价,库存下限,库存上限,其他,备注,"
      "助查码,分类编码,货号,品名,规格,型号,品牌,包装,单位,价格,出库价,库存下限,库存上限,其他,备注,"
      "描述01,描述02,描述03").split(QLatin1Char(','));
  // Selects key range 1001 to 1033 in key order.
  const auto captions = rows(QStringLiteral("select KeyId, Vstr from keyvalue where KeyId between 1001 and 1033 order by KeyId"));
  // Exactly 33 rows, so none of those keys is missing.
  ASSERT_EQ(captions.size(), 33);
  for (int i = 0; i < 33; ++i) {
    EXPECT_EQ(captions[i][0].toInt(), 1001 + i);
    EXPECT_EQ(captions[i][1].toString(), expected[i]) << "key " << 1001 + i;
  }
  // Together with the 33 caption rows, this row makes 34, the total the installer tests check. So
  // keyvalue holds exactly these keys.
  EXPECT_TRUE(scalar(QStringLiteral("select Vbool from keyvalue where KeyId=1")).toBool());
}

TEST_P(SchemaTest, BackupPlanAndReceiptTypesAreSeeded) {
  // The backup settings table starts with exactly one row.
  const auto backup = rows(QStringLiteral("select TypeId, BackDir from backup"));
  ASSERT_EQ(backup.size(), 1);
  // Its TypeId is 0 and its BackDir is empty.
  EXPECT_EQ(backup[0][0].toInt(), 0);
  EXPECT_EQ(backup[0][1].toString(), QString());
  // Receipt type 1, which the seeded documents in the refusal cases refer to, has a seeded name.
  EXPECT_EQ(scalar(QStringLiteral("select Name from materialsintype where Id=1")).toString(), QString::fromUtf8("采购入库"));
  // Tables that start empty.
  for (const char* table : {"materials", "products", "touchans", "materialsin", "company"})
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
}

TEST_P(SchemaTest, OneReadyTemplatePerDocumentGroupIsSeeded) {
  // Ordered by GrpId, so index i pairs with group i + 2 and with titles[i].
  const auto templates = rows(QStringLiteral("select Id, GrpId, Title, Fr3File from report order by GrpId"));
  ASSERT_EQ(templates.size(), 3);
  const QStringList titles = {QString::fromUtf8("原料入库单"), QString::fromUtf8("领料单"), QString::fromUtf8("成品入库单")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(templates[i][1].toInt(), i + 2);
    EXPECT_EQ(templates[i][2].toString(), titles[i]);
    // The template body is stored as bytes and read as UTF-8.
    const QString body = QString::fromUtf8(templates[i][3].toByteArray());
    // Only the presence of this expression text is checked.
    EXPECT_TRUE(body.contains(QStringLiteral("[upper(sum(d1.Fund))]"))) << i;
  }
}

// Each stored column layout is well formed and names only fields that exist for its key.
TEST_P(SchemaTest, DefaultLayoutsAreWellFormedAndNameExistingFields) {
  // Fields the record sets of each key show: the columns of their table or view, plus the
  // computed fields of the in-memory lists (which have no table).
  const QString lineFields = QStringLiteral("DeleId,dlId,MaterialId,MaterialCode,MaterialName,MaterialS1,MaterialS2,"
                                            "MaterialS3,MaterialS4,MaterialS5,Qty,Price,Fund,dlNote,TouchanId,ProductId,"
                                            "ProductCode,ProductName,ProductS1,ProductS2,ProductS3,ProductS4,ProductS5");
  // Header fields plus the computed name fields that the finders show.
  const QString finderFields = QStringLiteral("Id,Code,BizDate,SignId,TypeId,Billman,BillTime,Checkman,CheckTime,Notes,"
                                              "MinSignName,MinTypeName,MoutSignName,PinSignName");
  // Maps each layout key to the names its lines may use. Key 4 adds Fund, which the BOM view
  // lacks.
  const QMap<int, QStringList> fields = {
      {2, columnsOf(QStringLiteral("materials"))},
      {3, columnsOf(QStringLiteral("products"))},
      {4, columnsOf(QStringLiteral("ProductBomView")) << QStringLiteral("Fund")},
      {5, columnsOf(QStringLiteral("TouchanView"))},
      {6, QStringLiteral("Id,MaterialId,MaterialCode,MaterialName,MaterialS1,MaterialS2,MaterialS3,MaterialS4,"
                         "MaterialS5,RequireQty,StockQty,DuanQty,BelowLimitQty").split(QLatin1Char(','))},
      {7, lineFields.split(QLatin1Char(','))},
      {8, finderFields.split(QLatin1Char(','))},
      {9, lineFields.split(QLatin1Char(','))},
      {10, finderFields.split(QLatin1Char(','))},
      {11, finderFields.split(QLatin1Char(','))},
      {12, lineFields.split(QLatin1Char(','))},
      {13, columnsOf(QStringLiteral("TouchanView"))},
      {14, QStringLiteral("TouchanId,ProductId,ProductCode,ProductName,ProductS1,ProductS2,ProductS3,ProductS4,"
                          "ProductS5,QtyIn,QtyOut,Qty,ComQty,Progress").split(QLatin1Char(','))},
      {15, QStringLiteral("TouchanId,MaterialId,MaterialCode,MaterialName,MaterialS1,MaterialS2,MaterialS3,"
                          "MaterialS4,MaterialS5,QtyRequired,QtyUsed,QtyUnused").split(QLatin1Char(','))},
      {16, QStringLiteral("dlId,BillCode,BizDate,Qtyin,Qtyout,dlNote,Notes,Billman,BillTime,Checkman,CheckTime")
               .split(QLatin1Char(','))},
  };
  // A layout line looks like "Code=True80": a field name, a shown flag, then digits. Only the form
  // of the digits is checked.
  const QRegularExpression line(QStringLiteral("^([A-Za-z0-9]+)=(True|False)([0-9]+)$"));
  const auto layouts = rows(QStringLiteral("select F02, F06 from syscols order by F02"));
  // syscols must hold one layout per map entry, 15 in all. A key missing from the map gives an
  // empty list, so every line of it fails.
  ASSERT_EQ(layouts.size(), fields.size());
  for (const auto& layout : layouts) {
    const int key = layout[0].toInt();
    SCOPED_TRACE(key);
    const QString text = layout[1].toString();
    // Every line, the last included, ends with CRLF.
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Drops the empty string after the final CRLF, which is not a layout line.
    lines.removeLast();
    int shown = 0;
    for (const QString& l : lines) {
      const auto m = line.match(l);
      ASSERT_TRUE(m.hasMatch()) << l.toStdString();
      // Case-insensitive because PostgreSQL reports column names folded to lower case.
      EXPECT_TRUE(fields.value(key).contains(m.captured(1), Qt::CaseInsensitive)) << l.toStdString();
      // Adds 1 for each line whose shown flag is True.
      shown += m.captured(2) == QLatin1String("True");
    }
    // Each layout shows at least five fields.
    EXPECT_GE(shown, 5);
  }
}

// Dropping removes every row with the schema. A new install brings back only the seeds.
TEST_P(SchemaTest, SchemaCanBeDroppedAndInstalledAgain) {
  EXPECT_TRUE(SchemaInstalled(*Database));
  insertBaseRows();
  DropSchema(*Database);
  EXPECT_FALSE(SchemaInstalled(*Database));
  InstallSchema(*Database);
  EXPECT_TRUE(SchemaInstalled(*Database));
  // The base rows inserted before the drop are gone.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from materials")).toInt(), 0);
  // The seed rows are back, 34 as before.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from keyvalue")).toInt(), 34);
}

// The fixture's schema is already in place.
TEST_P(SchemaTest, InstallingOverOurTablesFailsWithoutDoublingTheSeedRows) {
  // The tables exist already, so the first statement fails; the seed rows must not double.
  EXPECT_THROW(InstallSchema(*Database), EError);
  // The failed install leaves no open transaction behind.
  EXPECT_EQ(Database->TransactionLevel(), 0);
  // Still 34, so nothing from the failed run was kept.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from keyvalue")).toInt(), 34);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from operator")).toInt(), 1);
}

// Every table, view, seed row and header stamp is written, then the installation fails: an
// installer that committed statement by statement would leave all of it behind.
TEST_P(SchemaTest, FailureAtTheEndOfInstallationLeavesNothingBehind) {
  // Starts from a database with no schema.
  DropSchema(*Database);
  if (!IsPostgres()) {  // as a new file: no stamp in its header
    // Clears both header stamps, so a successful install would visibly change them.
    exec(QStringLiteral("PRAGMA application_id = 0"));
    exec(QStringLiteral("PRAGMA user_version = 0"));
  }
  // Counts user tables, leaving out SQLite's internal ones.
  const QString userTables =
      IsPostgres() ? QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema()")
                   : QStringLiteral("select count(*) from sqlite_master where name not like 'sqlite%'");
  ASSERT_EQ(scalar(userTables).toInt(), 0);
  bool reachedTheEnd = false;
  // The callback runs after everything has been written, but inside the install's transaction.
  // Throwing from it is what aborts the install.
  EXPECT_THROW(InstallSchema(*Database,
                             [&] {
                               reachedTheEnd = true;
                               // At that point the tables and seeds are visible to this same
                               // connection.
                               EXPECT_GT(scalar(userTables).toInt(), 15);
                               EXPECT_EQ(scalar(QStringLiteral("select count(*) from keyvalue")).toInt(), 34);
                               EXPECT_EQ(scalar(QStringLiteral("select count(*) from operator")).toInt(), 1);
                               throw EError(QStringLiteral("injected"));
                             }),
               EError);
  // Proves the failure came from the callback, not from an earlier step.
  EXPECT_TRUE(reachedTheEnd);
  // The installer rolled back its transaction.
  EXPECT_EQ(Database->TransactionLevel(), 0);
  // No table from the failed install remains.
  EXPECT_EQ(scalar(userTables).toInt(), 0);
  EXPECT_FALSE(SchemaInstalled(*Database));
  if (!IsPostgres()) {
    // The SQLite header stamps are back to 0 as well, so they were written inside the rolled-back
    // transaction.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA application_id")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
  }
}

// Creates the parameterised instances of every TEST_P in this file.
INSTANTIATE_DB_TEST(SchemaTest);

}  // namespace
