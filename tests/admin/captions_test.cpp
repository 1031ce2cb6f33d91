// The start-up loader: captions of the generic columns and the remembered search fields.
#include <gtest/gtest.h>

#include "admin/captions.h"
#include "admin/keyvalue.h"
#include "adminfixture.h"

namespace {

// Each test starts from AdminDbTest's fresh database and freshly created admin objects.
class CaptionsTest : public AdminDbTest {
protected:
  // What the next start sees: a fresh settings store and the loader.
  static void restart() {
    // The admin objects are destroyed and created again before loading, so nothing read by the
    // earlier load survives.
    DoneAdminObjects();
    InitAdminObjects();
    LoadCaptions();
  }
};

// The cases show that lookups ignore case ("Code" and "code"). A field the table does not caption
// gives an empty string: Price and Stock for products, F1 for materials, Code for BOMs.
TEST_P(CaptionsTest, TheDeliveredCaptionsAndTheFixedOnes) {
  LoadCaptions();
  struct Case {
    // A function pointer lets one table cover all three lookups.
    QString (*caption)(const QString&);
    const char* field;
    QString expected;
  };
  const Case cases[] = {
      {ProductCaption, "LookId", QStringLiteral("助查码")},   {ProductCaption, "ClassId", QStringLiteral("分类编码")},
      {ProductCaption, "Code", QStringLiteral("货号")},       {ProductCaption, "code", QStringLiteral("货号")},
      {ProductCaption, "F1", QStringLiteral("入库价")},       {ProductCaption, "Notes", QStringLiteral("备注")},
      {ProductCaption, "Price", QString()},                   {ProductCaption, "Stock", QString()},
      {MaterialCaption, "S1", QStringLiteral("规格")},        {MaterialCaption, "Price", QStringLiteral("价格")},
      {MaterialCaption, "F1", QString()},                     {MaterialCaption, "F5", QStringLiteral("其他")},
      {MaterialCaption, "Notes", QStringLiteral("备注")},     {MaterialCaption, "Stock", QStringLiteral("库存")},
      {BomCaption, "BomS01", QStringLiteral("描述01")},       {BomCaption, "BomS03", QStringLiteral("描述03")},
      {BomCaption, "Code", QString()},
  };
  // The field name is printed with a failing case.
  for (const Case& c : cases) EXPECT_EQ(c.caption(QLatin1String(c.field)), c.expected) << c.field;
}

TEST_P(CaptionsTest, AChangedCaptionShowsAfterTheNextStartAndFixedKeysAreNotRead) {
  LoadCaptions();
  // Keys 1003 and 1022 get captions that must show after the restart. The X, Y and Z written to
  // 1002, 1025 and 1030 must not show up in the fixed captions checked below.
  Settings->SetStr(1003, QStringLiteral("款号"));
  Settings->SetStr(1022, QStringLiteral("颜色"));
  Settings->SetStr(1002, QStringLiteral("X"));
  Settings->SetStr(1025, QStringLiteral("Y"));
  Settings->SetStr(1030, QStringLiteral("Z"));
  // Captions were read by the earlier LoadCaptions, so the new value is not seen yet.
  EXPECT_EQ(ProductCaption(QStringLiteral("Code")), QStringLiteral("货号"));  // only at the next start

  restart();
  EXPECT_EQ(ProductCaption(QStringLiteral("Code")), QStringLiteral("款号"));
  // The material Code caption keeps its delivered text: the product change does not leak into it.
  EXPECT_EQ(MaterialCaption(QStringLiteral("Code")), QStringLiteral("货号"));
  EXPECT_EQ(MaterialCaption(QStringLiteral("S3")), QStringLiteral("颜色"));
  EXPECT_EQ(ProductCaption(QStringLiteral("ClassId")), QStringLiteral("分类编码"));
  EXPECT_EQ(MaterialCaption(QStringLiteral("Price")), QStringLiteral("价格"));
  EXPECT_EQ(MaterialCaption(QStringLiteral("Notes")), QStringLiteral("备注"));
}

TEST_P(CaptionsTest, AMissingCaptionRowIsCreatedAndTheFieldShowsItsName) {
  Database->Execute(QStringLiteral("delete from keyvalue where KeyId in (1003, 1031)"));
  restart();
  // The restart recreates both deleted rows with a null Vstr, so the count is exactly 2.
  EXPECT_EQ(count(QStringLiteral("select count(*) from keyvalue where KeyId in (1003, 1031) and Vstr is null")), 2);
  EXPECT_EQ(ProductCaption(QStringLiteral("Code")), QString());

  TDataSet ds;
  ds.AddField(TFieldType::String, QStringLiteral("Code"));
  ds.AddField(TFieldType::String, QStringLiteral("Name"));
  ds.AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("编号"));
  // An empty caption makes the field show its own name (Code). A captioned field gets the caption
  // (Name). A field outside the captioned set keeps the label it was given (Id).
  ApplyProductCaptions(ds);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Code"))->DisplayLabel(), QStringLiteral("Code"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Name"))->DisplayLabel(), QStringLiteral("品名"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("Id"))->DisplayLabel(), QStringLiteral("编号"));  // not a captioned column

  TDataSet bom;
  bom.AddField(TFieldType::String, QStringLiteral("BomS01"));
  bom.AddField(TFieldType::String, QStringLiteral("BomS02"));
  // BomS01 falls back to its name, the same way as Code above, while BomS02 keeps its delivered
  // caption.
  ApplyBomCaptions(bom);
  EXPECT_EQ(bom.Fields(0)->DisplayLabel(), QStringLiteral("BomS01"));
  EXPECT_EQ(bom.Fields(1)->DisplayLabel(), QStringLiteral("描述02"));
}

TEST_P(CaptionsTest, SearchFieldIndexesAreLoadedAndSavedBack) {
  Settings->SetInt(101, 3);
  Settings->SetInt(102, 5);
  // The indexes are written to settings first and are only seen through the restart's load.
  restart();
  EXPECT_EQ(ProductSearchIndex, 3);
  EXPECT_EQ(MaterialSearchIndex, 5);

  ProductSearchIndex = 1;
  MaterialSearchIndex = 0;
  SaveSearchIndexes();
  // count returns the first column of the first row, so here it compares the stored Vint itself
  // (1), not a number of rows.
  EXPECT_EQ(count(QStringLiteral("select Vint from keyvalue where KeyId=101")), 1);
  EXPECT_EQ(count(QStringLiteral("select Vint from keyvalue where KeyId=102")), 0);
  // Saving also leaves Vbool true on both rows.
  EXPECT_EQ(count(QStringLiteral("select count(*) from keyvalue where KeyId in (101, 102) and Vbool=:B"),
                  {DBParam(QStringLiteral("B"), true)}),
            2);
}

INSTANTIATE_DB_TEST(CaptionsTest);

}  // namespace
