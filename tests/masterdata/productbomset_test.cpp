// Bill-of-materials lines: loading through the view, the one-pass save with its keys, the
// roll-back of a failed pass (and that a retry then stores everything), and that a product's
// lines go with it only when the product itself may go.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "admin/adminfixture.h"
#include "data/sql/database.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "masterdata/productbomset.h"
#include "masterdata/productset.h"

namespace {

void insertMaterial(int id, const QString& code, const QVariant& price) {
  Database->Execute(QStringLiteral("insert into materials(Id,Code,Name,S1,S5,Price) values(:Id,:Code,:Name,:S1,:S5,:Price)"),
                    {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code),
                     DBParam(QStringLiteral("Name"), QStringLiteral("料") + code),
                     DBParam(QStringLiteral("S1"), QStringLiteral("规格") + code), DBParam(QStringLiteral("S5"), QStringLiteral("个")),
                     DBParam(QStringLiteral("Price"), price)});
}

void insertProduct(int id, const QString& code) {
  Database->Execute(QStringLiteral("insert into products(Id,Code,Name) values(:Id,:Code,:Name)"),
                    {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code),
                     DBParam(QStringLiteral("Name"), QStringLiteral("产品") + code)});
}

void insertLine(int id, int productId, int materialId, const QVariant& qty, const QString& notes = QString()) {
  Database->Execute(
      QStringLiteral("insert into productbom(Id,ProductId,MaterialId,Qty,Notes) values(:Id,:ProductId,:MaterialId,:Qty,:Notes)"),
      {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("ProductId"), productId),
       DBParam(QStringLiteral("MaterialId"), materialId), DBParam(QStringLiteral("Qty"), qty),
       DBParam(QStringLiteral("Notes"), notes)});
}

// "Id ProductId MaterialId Qty Notes BomS01" of every stored line, by Id; a null Qty shows "null".
QStringList storedLines() {
  QStringList out;
  SharedRecordSet->Open(QStringLiteral("select Id,ProductId,MaterialId,Qty,Notes,BomS01 from productbom order by Id"));
  TDataSet* q = SharedRecordSet->DataSet();
  for (q->First(); !q->Eof(); q->Next())
    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(q->Fields(0)->AsInteger())
               .arg(q->Fields(1)->AsInteger())
               .arg(q->Fields(2)->AsInteger())
               .arg(q->Fields(3)->IsNull() ? QStringLiteral("null") : QString::number(q->Fields(3)->AsFloat()))
               .arg(q->Fields(4)->AsString(), q->Fields(5)->AsString());
  q->Close();
  return out;
}

// Materials 1 (price 2.5), 2 (price 4), 3 (no price); products 1 and 2. Product 1 has lines 10
// (material 1, Qty 3), 11 (material 2, no Qty) and 12 (material 3, Qty 2); product 2 has line 20.
class BomSetTest : public AdminDbTest {
protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    insertMaterial(1, QStringLiteral("M1"), 2.5);
    insertMaterial(2, QStringLiteral("M2"), 4.0);
    insertMaterial(3, QStringLiteral("M3"), QVariant());
    insertProduct(1, QStringLiteral("P1"));
    insertProduct(2, QStringLiteral("P2"));
    insertLine(10, 1, 1, 3.0, QStringLiteral("甲"));
    insertLine(11, 1, 2, QVariant());
    insertLine(12, 1, 3, 2.0);
    insertLine(20, 2, 1, 1.0);
    set = std::make_unique<TProductBomSet>();
  }
  void TearDown() override {
    set.reset();
    AdminDbTest::TearDown();
  }

  // A line as the material picker appends it: present, no key yet, material columns copied.
  void appendLine(int materialId, const QVariant& qty, const QString& bomS01 = QString()) {
    TDataSet* q = set->Query();
    q->Append();
    set->DeleIdFld->SetAsInteger(1);
    set->IdFld->SetAsInteger(0);
    set->MaterialIdFld->SetAsInteger(materialId);
    set->MaterialCodeFld->SetAsString(QStringLiteral("M%1").arg(materialId));
    set->MaterialPriceFld->SetAsFloat(1.0);
    if (!qty.isNull()) set->QtyFld->SetValue(qty);
    if (!bomS01.isEmpty()) set->BomS01Fld->SetAsString(bomS01);
    q->Post();
  }
  void go(const QString& field, const QVariant& value) {
    ASSERT_TRUE(set->Query()->Locate(field, value)) << field.toStdString();
  }
  // Ids of the lines shown (the present ones), in their order.
  QList<int> shownIds() {
    QList<int> ids;
    TDataSet* q = set->Query();
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, set->IdFld->Index()).toInt();
    return ids;
  }

  std::unique_ptr<TProductBomSet> set;
};

TEST_P(BomSetTest, LoadsThePresentLinesOfOneProductWithTheMaterialsColumns) {
  set->SetProductId2(1);
  EXPECT_EQ(set->ProductId2(), 1);
  EXPECT_EQ(shownIds(), (QList<int>{10, 11, 12}));
  EXPECT_TRUE(set->Query()->Filtered());
  EXPECT_EQ(set->Query()->Filter(), QStringLiteral("DeleId > 0"));

  struct LineCase {
    int id;
    const char* code;
    double price;
    double fund;  // Qty × price, an empty one counting 0
  };
  const LineCase cases[] = {{10, "M1", 2.5, 7.5}, {11, "M2", 4.0, 0.0}, {12, "M3", 0.0, 0.0}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.id);
    go(QStringLiteral("Id"), c.id);
    EXPECT_EQ(set->DeleIdFld->AsInteger(), c.id);
    EXPECT_EQ(set->MaterialCodeFld->AsString(), QLatin1String(c.code));
    EXPECT_EQ(set->MaterialNameFld->AsString(), QStringLiteral("料") + QLatin1String(c.code));
    EXPECT_EQ(set->MaterialS1Fld->AsString(), QStringLiteral("规格") + QLatin1String(c.code));
    EXPECT_EQ(set->MaterialS5Fld->AsString(), QStringLiteral("个"));
    EXPECT_DOUBLE_EQ(set->MaterialPriceFld->AsFloat(), c.price);
    EXPECT_DOUBLE_EQ(set->FundFld->AsFloat(), c.fund);
  }

  // A changed quantity gives a new amount as soon as the line is posted.
  go(QStringLiteral("Id"), 11);
  set->Query()->Edit();
  set->QtyFld->SetAsFloat(1.5);
  set->Query()->Post();
  EXPECT_DOUBLE_EQ(set->FundFld->AsFloat(), 6.0);
}

TEST_P(BomSetTest, OnePassUpdatesDeletesAndInsertsWithConsecutiveKeys) {
  set->SetProductId2(1);
  go(QStringLiteral("Id"), 10);
  set->Query()->Edit();
  set->QtyFld->SetAsFloat(5.0);
  set->NotesFld->SetAsString(QStringLiteral("改"));
  set->Query()->Post();
  go(QStringLiteral("Id"), 11);
  set->MarkDeleted();
  EXPECT_EQ(shownIds(), (QList<int>{10, 12}));
  appendLine(2, 1.25, QStringLiteral("描述"));
  appendLine(3, 7.0);  // added and removed again before saving: never written
  set->MarkDeleted();
  appendLine(1, QVariant());  // no quantity: stored as 0
  appendLine(1, 2.0);         // the same material twice is allowed

  ASSERT_TRUE(set->SaveLines(1));
  EXPECT_TRUE(prompter.shown.isEmpty());
  EXPECT_EQ(storedLines(), (QStringList{"10 1 1 5 改 ", "12 1 3 2  ", "20 2 1 1  ", "21 1 2 1.25  描述",
                                        "22 1 1 0  ", "23 1 1 2  "}));
  // The new lines carry their keys locally, so a second OK updates instead of inserting again.
  EXPECT_EQ(shownIds(), (QList<int>{10, 12, 21, 22, 23}));
  EXPECT_TRUE(set->Query()->Filtered());
  ASSERT_TRUE(set->SaveLines(1));
  EXPECT_EQ(storedLines().size(), 6);
}

// Giving a new line its key moves it when the lines are sorted by key; no line may be skipped.
TEST_P(BomSetTest, SavesEveryNewLineWhateverTheOrderOfTheLines) {
  set->SetProductId2(2);
  set->Query()->SetSort(QStringLiteral("Id"));
  appendLine(1, 1.0);
  appendLine(2, 2.0);
  appendLine(3, 3.0);
  ASSERT_TRUE(set->SaveLines(2));
  EXPECT_EQ(storedLines().filter(QRegularExpression(QStringLiteral("^\\d+ 2 "))),
            (QStringList{"20 2 1 1  ", "21 2 1 1  ", "22 2 2 2  ", "23 2 3 3  "}));
}

TEST_P(BomSetTest, AFailedPassWritesNothingAndARetryStoresEveryLine) {
  const QStringList before = storedLines();
  set->SetProductId2(1);
  go(QStringLiteral("Id"), 10);
  set->Query()->Edit();
  set->QtyFld->SetAsFloat(9.0);
  set->Query()->Post();
  go(QStringLiteral("Id"), 11);
  set->MarkDeleted();
  appendLine(1, 1.0);    // gets a key before the failure
  appendLine(999, 2.0);  // no such material: the database refuses the line
  appendLine(2, 3.0);

  EXPECT_FALSE(set->SaveLines(1));
  EXPECT_EQ(storedLines(), before);
  ASSERT_EQ(prompter.shown.size(), 1);
  // The operator reads what went wrong; the statement is among the details.
  EXPECT_TRUE(prompter.LastText().contains(QStringLiteral("所指的记录已不存在"))) << prompter.LastText().toStdString();
  EXPECT_TRUE(prompter.shown.last().details.contains(QStringLiteral("insert into productbom")))
      << prompter.shown.last().details.toStdString();
  // The lines are as they were: new ones without key, the removed one still hidden.
  EXPECT_EQ(shownIds(), (QList<int>{10, 12, 0, 0, 0}));
  EXPECT_EQ(set->Query()->Filter(), QStringLiteral("DeleId > 0"));
  EXPECT_TRUE(set->Query()->Filtered());

  go(QStringLiteral("MaterialId"), 999);
  set->Query()->Edit();
  set->MaterialIdFld->SetAsInteger(3);
  set->Query()->Post();
  ASSERT_TRUE(set->SaveLines(1));
  EXPECT_EQ(storedLines(), (QStringList{"10 1 1 9 甲 ", "12 1 3 2  ", "20 2 1 1  ", "21 1 1 1  ", "22 1 3 2  ",
                                        "23 1 2 3  "}));
}

struct ProductDeleteCase {
  const char* name;
  bool hasOrder;
  bool productGoes;
};

TEST_P(BomSetTest, AProductsLinesGoOnlyWithTheProduct) {
  const ProductDeleteCase cases[] = {{"with a production order", true, false}, {"without orders", false, true}};
  for (const ProductDeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Database->Execute(QStringLiteral("delete from touchans"));
    if (c.hasOrder)
      Database->Execute(QStringLiteral("insert into touchans(Id,ProductId,Qty,Status) values(1,1,10,'执行')"));
    prompter.shown.clear();
    TProductSet products;
    products.OpenById(1);
    ASSERT_EQ(products.Query()->RecordCount(), 1);
    products.DeleteCurrent();

    EXPECT_EQ(count(QStringLiteral("select count(*) from products where Id=1")), c.productGoes ? 0 : 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from productbom where ProductId=1")), c.productGoes ? 0 : 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from productbom where ProductId=2")), 1);
    EXPECT_EQ(products.Query()->RecordCount(), c.productGoes ? 0 : 1);
    if (c.productGoes) {
      EXPECT_TRUE(prompter.shown.isEmpty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1);
      EXPECT_TRUE(prompter.LastText().startsWith(QStringLiteral("为了数据的完整性,现在不能删除该记录.")));
    }
  }
}

INSTANTIATE_DB_TEST(BomSetTest);

}  // namespace
