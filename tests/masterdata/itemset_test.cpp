// Materials and products: the statements of Save (keys, rounding, empty numbers, the class),
// deletion refused by the database, and the search over the loaded rows.
#include <gtest/gtest.h>

#include <QVariant>

#include "admin/adminfixture.h"
#include "admin/operator.h"
#include "data/sql/database.h"
#include "data/errors.h"
#include "masterdata/materialset.h"
#include "masterdata/productset.h"

namespace {

// Each test starts with class codes 03, 0301 and 04 in both class tables, named 类 plus the code.
// Code 99 is never added, so it stays an unknown class. 0301 begins with 03, so a prefix search on
// 03 finds both.
class ItemSetTest : public AdminDbTest {
protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    // If the base fixture skipped the test or failed fatally, nothing is inserted and gtest does
    // not run the test body.
    if (IsSkipped() || HasFatalFailure()) return;
    // Both tables get the same parameters, so materials and products can point at the same class
    // codes.
    for (const char* code : {"03", "0301", "04"}) {
      const TDBParameters p = {DBParam(QStringLiteral("Code"), QLatin1String(code)),
                               DBParam(QStringLiteral("Name"), QStringLiteral("类") + QLatin1String(code))};
      Database->Execute(QStringLiteral("insert into materialclass(Code,Name) values(:Code,:Name)"), p);
      Database->Execute(QStringLiteral("insert into productclass(Code,Name) values(:Code,:Name)"), p);
    }
  }

  // Adds a record the way the editor does: append, fill, Save.
  static bool addItem(TItemSet& set, const QString& classId, const QString& code, const QString& name,
                      const QString& lookId = QString()) {
    // Append, fill, then Save; the result of Save is returned. An omitted lookId stores an empty
    // text.
    set.Query()->Append();
    set.ClassIdFld->SetAsString(classId);
    set.CodeFld->SetAsString(code);
    set.NameFld->SetAsString(name);
    set.LookIdFld->SetAsString(lookId);
    return set.Save();
  }
  // Reads one column of the row with the given Id through the fixture's scalar. The table and
  // column are spliced into the text, so only fixed names are passed.
  static QVariant column(const QString& table, const QString& col, int id) {
    return scalar(QStringLiteral("select %1 from %2 where Id=:Id").arg(col, table), {DBParam(QStringLiteral("Id"), id)});
  }
};

// Keys are taken from the table, not from a counter. An empty table gives 1, and after a row with
// Id 40 appears, the next key is 40 + 1 = 41. A repeated Code is accepted.
TEST_P(ItemSetTest, FirstRecordGetsKeyOneAndNextKeysFollowTheHighest) {
  TMaterialSet set;
  set.OpenAll();
  ASSERT_TRUE(addItem(set, QString(), QStringLiteral("A1"), QStringLiteral("钢板")));
  EXPECT_EQ(set.IdFld->AsInteger(), 1);
  // A successful Save leaves Insert state for Browse.
  EXPECT_EQ(set.Query()->State(), TDataSetState::Browse);
  // This row is written behind the set's back and never loaded, so key 41 can only come from
  // reading the table's highest Id.
  Database->Execute(QStringLiteral("insert into materials(Id,Code) values(40,'X')"));
  ASSERT_TRUE(addItem(set, QString(), QStringLiteral("A1"), QStringLiteral("重复的货号")));
  EXPECT_EQ(set.IdFld->AsInteger(), 41);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials where Code='A1'")), 2);
}

TEST_P(ItemSetTest, WholeNumbersRoundHalfToEvenAndEmptyNumbersAreZero) {
  struct Case {
    QVariant typed;
    double stored;
  };
  // F3 to F5 hold whole numbers and round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  // 2.4999 gives 2, and an empty value gives 0.
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {7.0, 7}, {QVariant(), 0}};
  TMaterialSet set;
  set.OpenAll();
  for (const Case& c : cases) {
    set.Query()->Append();
    // The same typed value goes into all three whole-number fields, and each column is checked on
    // its own.
    for (TField* f : {set.F3Fld, set.F4Fld, set.F5Fld}) f->SetValue(c.typed);
    ASSERT_TRUE(set.Save());
    const int id = set.IdFld->AsInteger();
    for (const char* col : {"F3", "F4", "F5"})
      EXPECT_DOUBLE_EQ(column(QStringLiteral("materials"), QLatin1String(col), id).toDouble(), c.stored)
          << col << " typed " << c.typed.toString().toStdString();
    // After Save the field in memory holds the rounded value, not the one typed.
    EXPECT_DOUBLE_EQ(set.F3Fld->AsFloat(), c.stored);  // the list shows what was stored
  }
}

// An insert with only Price filled stores ClassId and CostId as NULL, not empty text. Price keeps
// its decimals, so 12.345 is not rounded the way F3 to F5 are. The empty F2 becomes 0.
TEST_P(ItemSetTest, EmptyClassPriceAndCostAreStoredAsNullOrZero) {
  TMaterialSet set;
  set.OpenAll();
  set.Query()->Append();
  set.PriceFld->SetAsFloat(12.345);
  ASSERT_TRUE(set.Save());
  const int id = set.IdFld->AsInteger();
  EXPECT_TRUE(column(QStringLiteral("materials"), QStringLiteral("ClassId"), id).isNull());
  EXPECT_TRUE(column(QStringLiteral("materials"), QStringLiteral("CostId"), id).isNull());
  EXPECT_DOUBLE_EQ(column(QStringLiteral("materials"), QStringLiteral("Price"), id).toDouble(), 12.345);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("materials"), QStringLiteral("F2"), id).toDouble(), 0.0);
  // toString of NULL is also empty, so this check accepts a NULL or an empty Code.
  EXPECT_EQ(column(QStringLiteral("materials"), QStringLiteral("Code"), id).toString(), QString());

  // An update leaves the key and writes the new values.
  set.Query()->Edit();
  set.ClassIdFld->SetAsString(QStringLiteral("0301"));
  // Clearing Price on an update stores 0, not NULL.
  set.PriceFld->Clear();
  ASSERT_TRUE(set.Save());
  // An update keeps the row's key instead of taking max + 1.
  EXPECT_EQ(set.IdFld->AsInteger(), id);
  EXPECT_EQ(column(QStringLiteral("materials"), QStringLiteral("ClassId"), id).toString(), QStringLiteral("0301"));
  EXPECT_DOUBLE_EQ(column(QStringLiteral("materials"), QStringLiteral("Price"), id).toDouble(), 0.0);
}

// The row was deleted directly, so the update matches nothing. Save returns false instead of
// throwing, and the record stays in Edit so the typed change is not lost.
TEST_P(ItemSetTest, UpdateOfAVanishedRecordReportsFalse) {
  TProductSet set;
  set.OpenAll();
  ASSERT_TRUE(addItem(set, QStringLiteral("03"), QStringLiteral("P1"), QStringLiteral("桌")));
  Database->Execute(QStringLiteral("delete from products"));
  set.Query()->Edit();
  set.NameFld->SetAsString(QStringLiteral("椅"));
  EXPECT_FALSE(set.Save());
  EXPECT_EQ(set.Query()->State(), TDataSetState::Edit);
}

TEST_P(ItemSetTest, ProductFirstNumberIsF1AndAlwaysVisible) {
  // ShowPrices is read when a set is built. The material set built while it was false keeps Price
  // hidden even after it is set back to true. Product F1 is visible either way.
  ShowPrices = false;
  TProductSet products;
  TMaterialSet materials;
  ShowPrices = true;
  EXPECT_TRUE(products.F1Fld->Visible());
  EXPECT_FALSE(materials.PriceFld->Visible());
  products.OpenAll();
  products.Query()->Append();
  products.F1Fld->SetAsFloat(9.5);
  // A product's F3 is whole. 0.5 rounds half to even to 0, while F1 keeps 9.5.
  products.F3Fld->SetAsFloat(0.5);
  ASSERT_TRUE(products.Save());
  const int id = products.IdFld->AsInteger();
  EXPECT_DOUBLE_EQ(column(QStringLiteral("products"), QStringLiteral("F1"), id).toDouble(), 9.5);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("products"), QStringLiteral("F3"), id).toDouble(), 0.0);
}

// The refusal reaches the operator in words naming the column by its caption (where the database
// names the column at all); its own text and the statement are the details.
// A refused insert leaves the record being entered, without the key it was about to get; the
// corrected retry then writes exactly one row, under the first key.
TEST_P(ItemSetTest, RefusedSaveKeepsTheEntryWithoutAKeyAndTheRetryWritesOneRow) {
  // The same steps run for materials and products through the shared TItemSet interface.
  TMaterialSet materials;
  TProductSet products;
  const struct {
    TItemSet* set;
    const char* table;
  } kinds[] = {{&materials, "materials"}, {&products, "products"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.table);
    TItemSet& set = *kind.set;
    const QString rows = QStringLiteral("select count(*) from %1").arg(QLatin1String(kind.table));
    set.OpenAll();
    set.Query()->Append();
    // Class 99 was never inserted, so the database refuses the insert.
    set.ClassIdFld->SetAsString(QStringLiteral("99"));  // no such class
    set.CodeFld->SetAsString(QStringLiteral("A1"));
    try {
      // A refused insert throws EInputError rather than returning false. Reaching the next line
      // means it was saved.
      set.Save();
      ADD_FAILURE() << "saved";
    } catch (const EInputError& e) {
      // Only PostgreSQL names the column in its error, so only there does the message carry the
      // caption 分类编码.
      EXPECT_EQ(e.Message(), IsPostgres() ? QStringLiteral("“分类编码”所指的记录已不存在,它可能已被其他操作员删除.")
                                          : QStringLiteral("所指的记录已不存在,它可能已被其他操作员删除."));
      EXPECT_TRUE(e.Details().contains(QStringLiteral("insert into"), Qt::CaseInsensitive)) << e.Details().toStdString();
    }
    // After the refusal the entry is still in Insert with the typed Code. Its Id is back to 0, and
    // no row was written.
    EXPECT_EQ(set.Query()->State(), TDataSetState::Insert);
    EXPECT_EQ(set.IdFld->AsInteger(), 0);
    EXPECT_EQ(set.CodeFld->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(count(rows), 0);

    // The retry uses the known class 03. Its key is 1, so the refused attempt used up no key.
    set.ClassIdFld->SetAsString(QStringLiteral("03"));
    ASSERT_TRUE(set.Save());
    EXPECT_EQ(set.Query()->State(), TDataSetState::Browse);
    EXPECT_EQ(set.IdFld->AsInteger(), 1);
    EXPECT_EQ(count(rows), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where Id=1 and ClassId='03' and Code='A1'")
                        .arg(QLatin1String(kind.table))),
              1);
    // Exactly one record is loaded, so the refused attempt left no copy behind in the list.
    EXPECT_EQ(set.Query()->RecordCount(), 1);
  }
}

// A record another operator deleted meanwhile: the delete says so and the list is read again,
// so that it no longer shows the record.
TEST_P(ItemSetTest, DeletingARecordDeletedMeanwhileSaysSoAndReloads) {
  TMaterialSet materials;
  TProductSet products;
  materials.OpenAll();
  products.OpenAll();
  ASSERT_TRUE(addItem(materials, QString(), QStringLiteral("M1"), QStringLiteral("钢")));
  ASSERT_TRUE(addItem(materials, QString(), QStringLiteral("M2"), QStringLiteral("铁")));
  ASSERT_TRUE(addItem(products, QStringLiteral("03"), QStringLiteral("P1"), QStringLiteral("桌")));
  ASSERT_TRUE(addItem(products, QStringLiteral("03"), QStringLiteral("P2"), QStringLiteral("椅")));
  for (TItemSet* set : {static_cast<TItemSet*>(&materials), static_cast<TItemSet*>(&products)}) {
    SCOPED_TRACE(set->TableName().toStdString());
    // Messages are cleared each round, so the comparison sees only this set's message.
    prompter.shown.clear();
    // The row goes from the table but not from the loaded list, so Locate still finds it.
    Database->Execute(QStringLiteral("delete from %1 where Id=1").arg(set->TableName()));
    ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Id"), 1));
    set->DeleteCurrent();
    EXPECT_EQ(prompter.Texts(), QStringList{"记录没有删除:它可能已被其他操作员删除."});
    // After the message the list is read again: only Id 2 remains, and Id 1 can no longer be
    // found.
    EXPECT_EQ(set->Query()->RecordCount(), 1);
    EXPECT_FALSE(set->Query()->Locate(QStringLiteral("Id"), 1));
  }
}

TEST_P(ItemSetTest, DeletingAMaterialInUseIsRefusedAndKeepsIt) {
  TMaterialSet materials;
  TProductSet products;
  materials.OpenAll();
  products.OpenAll();
  ASSERT_TRUE(addItem(materials, QString(), QStringLiteral("M1"), QStringLiteral("钢")));
  ASSERT_TRUE(addItem(materials, QString(), QStringLiteral("M2"), QStringLiteral("铁")));
  ASSERT_TRUE(addItem(products, QStringLiteral("03"), QStringLiteral("P1"), QStringLiteral("桌")));
  // A bill-of-materials line pointing at material 1 makes the database refuse that material's
  // delete.
  Database->Execute(QStringLiteral("insert into productbom(Id,ProductId,MaterialId,Qty) values(1,1,1,2)"));

  ASSERT_TRUE(materials.Query()->Locate(QStringLiteral("Id"), 1));
  materials.DeleteCurrent();
  // One message reports the refusal, and both the list and the table keep both materials.
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_EQ(materials.Query()->RecordCount(), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 2);

  ASSERT_TRUE(materials.Query()->Locate(QStringLiteral("Id"), 2));
  materials.DeleteCurrent();
  // Material 2 is unused, so it goes without a message. The count stays at the 1 left from the
  // refused delete.
  EXPECT_EQ(prompter.shown.size(), 1);
  EXPECT_EQ(materials.Query()->RecordCount(), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materials")), 1);
}

// Product 1 has a production order and product 2 has none; each has a bill-of-materials line.
TEST_P(ItemSetTest, ProductWithOrdersKeepsItsBillOfMaterials) {
  TMaterialSet materials;
  TProductSet products;
  materials.OpenAll();
  products.OpenAll();
  ASSERT_TRUE(addItem(materials, QString(), QStringLiteral("M1"), QStringLiteral("钢")));
  ASSERT_TRUE(addItem(products, QStringLiteral("03"), QStringLiteral("P1"), QStringLiteral("桌")));
  ASSERT_TRUE(addItem(products, QStringLiteral("03"), QStringLiteral("P2"), QStringLiteral("椅")));
  Database->Execute(QStringLiteral("insert into productbom(Id,ProductId,MaterialId,Qty) values(1,1,1,2),(2,2,1,3)"));
  Database->Execute(QStringLiteral("insert into touchans(Id,ProductId,Qty) values(1,1,5)"));

  ASSERT_TRUE(products.Query()->Locate(QStringLiteral("Id"), 1));
  products.DeleteCurrent();
  EXPECT_EQ(prompter.shown.size(), 1);
  // The refused delete leaves product 1's line in place, so lines are never removed ahead of a
  // product delete that fails.
  EXPECT_EQ(count(QStringLiteral("select count(*) from productbom where ProductId=1")), 1);
  EXPECT_EQ(products.Query()->RecordCount(), 2);

  ASSERT_TRUE(products.Query()->Locate(QStringLiteral("Id"), 2));
  products.DeleteCurrent();
  // Product 2 may go, and its line goes with it.
  EXPECT_EQ(count(QStringLiteral("select count(*) from productbom where ProductId=2")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from products")), 1);
  EXPECT_EQ(products.Query()->RecordCount(), 1);
}

TEST_P(ItemSetTest, FilterTextJoinsTheCriteriaAndDoublesQuotes) {
  struct Case {
    QList<QPair<QString, QString>> criteria;
    QString text;
  };
  // No criteria give an empty text. ClassId matches by prefix ('03%') and the other fields by
  // substring. A single quote is doubled, so O'Neil becomes O''Neil. Criteria come out in the
  // filter's own field order: set as S5, Code, S1, they read Code, S1, S5.
  const Case cases[] = {
      {{}, QString()},
      {{{"ClassId", "03"}, {"LookId", "ab"}}, "ClassId like '03%' and LookId like '%ab%'"},
      {{{"Name", "O'Neil"}}, "Name like '%O''Neil%'"},
      {{{"S5", "个"}, {"Code", "A"}, {"S1", "x"}}, "Code like '%A%' and S1 like '%x%' and S5 like '%个%'"},
  };
  TMaterialFilter filter;
  for (const Case& c : cases) {
    filter.Reset();
    for (const auto& [field, value] : c.criteria) {
      // Criterion gives null for an unknown field name, so the assertion stops the test before a
      // null is written to.
      TField* f = filter.Criterion(field);
      ASSERT_NE(f, nullptr);
      f->SetAsString(value);
    }
    EXPECT_EQ(filter.FilterText(), c.text);
  }
}

TEST_P(ItemSetTest, SearchNarrowsTheLoadedRowsToClassAndText) {
  TMaterialSet set;
  set.OpenAll();
  // Four rows are added, with classes 03, 0301, 04 and none, and look ids gg, GB, gs and empty.
  ASSERT_TRUE(addItem(set, QStringLiteral("03"), QStringLiteral("A"), QStringLiteral("钢管"), QStringLiteral("gg")));
  ASSERT_TRUE(addItem(set, QStringLiteral("0301"), QStringLiteral("B"), QStringLiteral("钢板"), QStringLiteral("GB")));
  ASSERT_TRUE(addItem(set, QStringLiteral("04"), QStringLiteral("C"), QStringLiteral("钢丝"), QStringLiteral("gs")));
  ASSERT_TRUE(addItem(set, QString(), QStringLiteral("D"), QStringLiteral("O'Neil 钢"), QString()));
  // The table is emptied, so every count below comes from the rows already loaded.
  Database->Execute(QStringLiteral("delete from materials"));  // searching never asks the database

  struct Case {
    QString classId, name, lookId;
    int rows;
  };
  // Class 03 matches 03 and 0301, giving 2. Look id g finds gg, GB and gs, giving 3, so case is
  // ignored. 04 with 板 gives 0, since 钢板 is under 0301.
  const Case cases[] = {
      {"03", "", "", 2},    {"03", "钢", "g", 2}, {"", "钢", "", 4},   {"0301", "", "", 1},
      {"", "", "g", 3},     {"", "O'N", "", 1},    {"04", "板", "", 0}, {"", "", "", 4},
  };
  for (const Case& c : cases) {
    set.Filter()->Reset();
    set.Filter()->ClassIdFld->SetAsString(c.classId);
    set.Filter()->NameFld->SetAsString(c.name);
    set.Filter()->LookIdFld->SetAsString(c.lookId);
    set.SetFiltered(true);
    EXPECT_EQ(set.Query()->RecordCount(), c.rows)
        << c.classId.toStdString() << "/" << c.name.toStdString() << "/" << c.lookId.toStdString();
  }
  // Switching the filter off shows all four loaded rows again.
  set.SetFiltered(false);
  EXPECT_EQ(set.Query()->RecordCount(), 4);
}

INSTANTIATE_DB_TEST(ItemSetTest);

}  // namespace
