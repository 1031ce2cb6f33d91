// The document model: keys and numbers, navigation, line amounts, what a save writes for each
// line state, the order an issue needs, approval stamps and the sets' fields.
#include <gtest/gtest.h>

#include "data/errors.h"
#include "data/sql/datalayer.h"
#include "documents/billtransactions.h"
#include "documents/materialsinlist.h"
#include "documents/materialsoutlist.h"
#include "documents/mintypeset.h"
#include "documents/documentsfixture.h"
#include "production/touchanset.h"

namespace {

// Every test starts with three materials, two products and the orders 1 and 2 on file.
class DocumentModelTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    insertMasterData();
  }
  // Reads the line ids straight from the table: what a save actually wrote, in key order.
  static QList<int> storedLineIds(const QString& table, int mastId) {
    TRecordSet rows;
    rows.Open(QStringLiteral("select dlId from %1 where MastId=:MastId order by dlId").arg(table),
              {DBParam(QStringLiteral("MastId"), mastId)});
    QList<int> ids;
    for (int r = 0; r < rows.DataSet()->RecordCount(); ++r) ids << rows.DataSet()->ValueAt(r, 0).toInt();
    return ids;
  }
  // Reads the ids from the working copy as filtered, so lines removed but not yet saved do not
  // appear.
  static QList<int> shownLineIds(const TBillLines& lines) {
    QList<int> ids;
    for (int r = 0; r < lines.Query()->RecordCount(); ++r) ids << lines.Query()->ValueAt(r, lines.dlIdFld->Index()).toInt();
    return ids;
  }
};

// Each kind numbers per table and month from the day given; the two "MI" kinds both start at 0001.
TEST_P(DocumentModelTest, FirstDocumentsGetIdOneAndTheFirstNumberOfTheMonth) {
  TMaterialsInBill receipt;
  TMaterialsoutBill issue;
  TProductsinBill products;
  const struct {
    TBill* bill;
    QList<TLine> lines;
    QString first, second;
  } cases[] = {
      {&receipt, {{1, 5}}, QStringLiteral("MI07110001"), QStringLiteral("MI07110002")},
      {&issue, {{1, 5}}, QStringLiteral("MT07110001"), QStringLiteral("MT07110002")},
      {&products, {{1, 5}}, QStringLiteral("MI07110001"), QStringLiteral("MI07110002")},
  };
  // Each bill saves two documents, which get the ids 1 and 2 of their own table; their lines get
  // line ids 1 and 2, so line ids run on across documents instead of restarting per document.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bill->Kind().HeaderTable.toStdString());
    c.bill->Master()->SetNumberingDay(QDate(2007, 11, 13));
    EXPECT_EQ(newDocument(*c.bill, 1, c.lines), 1);
    EXPECT_EQ(c.bill->Master()->CodeFld->AsString(), c.first);
    EXPECT_EQ(c.bill->State(), bsBrowse);
    EXPECT_EQ(storedLineIds(c.bill->Kind().LinesTable, 1), QList<int>{1});
    EXPECT_EQ(newDocument(*c.bill, 1, c.lines), 2);
    EXPECT_EQ(c.bill->Master()->CodeFld->AsString(), c.second);
    EXPECT_EQ(storedLineIds(c.bill->Kind().LinesTable, 2), QList<int>{2});
  }
  // A new month starts again at 0001.
  receipt.Master()->SetNumberingDay(QDate(2007, 12, 1));
  // This is the receipts' third document, so its id is 3 while its number starts again.
  newDocument(receipt, 1, {{2, 1}});
  EXPECT_EQ(receipt.Master()->CodeFld->AsString(), QStringLiteral("MI07120001"));
}

TEST_P(DocumentModelTest, PriorAndNextStopAtBothEndsAndStartFromTheNewest) {
  TMaterialsIn header;
  EXPECT_EQ(header.PriorId(), 0);  // no documents at all
  EXPECT_EQ(header.NextId(), 0);
  TMaterialsInBill bill;
  for (int i = 0; i < 3; ++i) newDocument(bill, 1, {{1, 1}});
  EXPECT_EQ(header.PriorId(), 3);  // closed: the newest
  EXPECT_EQ(header.NextId(), 3);
  ASSERT_TRUE(header.OpenById(1));
  // At the first document, PriorId stays on it instead of running out.
  EXPECT_EQ(header.PriorId(), 1);
  EXPECT_EQ(header.NextId(), 2);
  ASSERT_TRUE(header.OpenById(3));
  // At the newest, NextId stays on it.
  EXPECT_EQ(header.NextId(), 3);
  EXPECT_EQ(header.PriorId(), 2);
  // A failed open leaves the header closed, so PriorId again gives the newest, 3.
  EXPECT_FALSE(header.OpenById(4));
  EXPECT_EQ(header.PriorId(), 3);
}

TEST_P(DocumentModelTest, LineAmountIsQuantityTimesPriceRoundedOtherwiseAsTyped) {
  const struct {
    QVariant qty, price, typed;
    double fund;
  } cases[] = {
      {2.5, 1.333, QVariant(), 3.33},
      {3, 1.005, QVariant(), 3.01},  // 3.015 as a double lies just below the half
      {0, 5, 80, 80},
      {4, 0, 80, 80},
      {QVariant(), 5, 7.5, 7.5},
      {2, 3, 99, 6},  // with both, the typed amount gives way
  };
  // Master 0 gives an empty working copy; the lines are only posted here, never saved.
  TMaterialsIndl lines;
  lines.OpenByMaster(0);
  // 2.5 x 1.333 = 3.3325, rounded to two places is 3.33; a zero or null quantity or price keeps
  // the typed 80 or 7.5.
  for (const auto& c : cases) {
    lines.AppendLine();
    lines.MaterialIdFld->SetAsInteger(1);
    lines.QtyFld->SetValue(c.qty);
    lines.PriceFld->SetValue(c.price);
    lines.FundFld->SetValue(c.typed);
    // The amount is worked out when the line is posted.
    lines.Query()->Post();
    EXPECT_DOUBLE_EQ(lines.FundFld->AsFloat(), c.fund) << c.qty.toString().toStdString() << " x " << c.price.toString().toStdString();
  }
}

// Added lines are inserted, changed ones updated, removed ones deleted; a line added and
// removed before saving writes nothing; removed lines leave the working copy once saved, so a
// line that later receives a deleted line's id is never deleted by a later save.
TEST_P(DocumentModelTest, SavingWritesEveryLineStateAndDropsRemovedLines) {
  TMaterialsInBill bill;
  const int id = newDocument(bill, 1, {{1, 10}, {2, 20}, {3, 30}});
  TMaterialsIndl* d = bill.Details();
  ASSERT_TRUE(d->Query()->Locate(QStringLiteral("dlId"), 3));
  d->DeleteLine();
  ASSERT_TRUE(d->Query()->Locate(QStringLiteral("dlId"), 2));
  d->Query()->Edit();
  d->QtyFld->SetAsFloat(22);
  d->Query()->Post();
  // Adds two lines: material 3 with quantity 5, then material 1 with quantity 6.
  addLines(bill, {{3, 5}, {1, 6}});
  d->DeleteLine();  // the last one added, never stored
  EXPECT_EQ(bill.State(), bsEdit);
  ASSERT_TRUE(bill.SaveBill());
  EXPECT_EQ(storedLineIds(QStringLiteral("materialsindl"), id), (QList<int>{1, 2, 3}));  // 3 deleted, then given again
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsindl where Qty=22 and dlId=2")), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsindl where dlId=3 and Qty=5")), 1);
  EXPECT_EQ(shownLineIds(*d), (QList<int>{1, 2, 3}));
  // With the filter off, removed lines would show too; a count of 3 proves they were dropped.
  d->Query()->SetFiltered(false);
  EXPECT_EQ(d->Query()->RecordCount(), 3);  // the removed lines are gone from memory
  d->Query()->SetFiltered(true);
  ASSERT_TRUE(bill.SaveBill());
  EXPECT_EQ(storedLineIds(QStringLiteral("materialsindl"), id), (QList<int>{1, 2, 3}));
}

TEST_P(DocumentModelTest, AnIssueNeedsAnOrderAndIsReadWithTheOrdersProduct) {
  TMaterialsoutBill bill;
  bill.NewBill();
  addLines(bill, {{1, 5}});
  // With no order chosen the save fails before writing: the operator is prompted and the document
  // stays new.
  EXPECT_FALSE(bill.SaveBill());
  EXPECT_EQ(prompter.LastText(), QStringLiteral("请先选择投产单."));
  EXPECT_EQ(bill.State(), bsNew);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsout")), 0);
  TTouchanSet orders;
  orders.OpenById(2);
  // Order 2 is for product 2, so setting it fills the header's product code with P2.
  bill.Master()->SetTouchan(orders);
  EXPECT_EQ(bill.Master()->ProductCodeFld->AsString(), QStringLiteral("P2"));
  ASSERT_TRUE(bill.SaveBill());
  // A second controller reads the document from the database, so the order, product name and
  // material code come from the stored data, not from the working copy.
  TMaterialsoutBill other;
  ASSERT_TRUE(other.LoadBill(bill.Master()->CurrentId()));
  EXPECT_EQ(other.Master()->TouchanIdFld->AsInteger(), 2);
  EXPECT_EQ(other.Master()->ProductNameFld->AsString(), QStringLiteral("产品2"));
  EXPECT_EQ(other.Details()->MaterialCodeFld->AsString(), QStringLiteral("M1"));
}

TEST_P(DocumentModelTest, ApprovalStampsOperatorAndServerTimeAndUnapprovalClearsBoth) {
  TProductsinBill bill;
  const int id = newDocument(bill, 1, {{1, 5}});
  // One second earlier, as a margin for the comparison with the stamp.
  const QDateTime before = Database->ServerDate().addSecs(-1);
  ASSERT_TRUE(bill.Master()->SetChecked(true));
  EXPECT_TRUE(bill.Checked());
  // sa is the operator the fixture logs in.
  EXPECT_EQ(scalar(QStringLiteral("select Checkman from productsin where Id=:Id"), {DBParam(QStringLiteral("Id"), id)}).toString(),
            QStringLiteral("sa"));
  EXPECT_GE(bill.Master()->CheckTimeFld->AsDateTime(), before);
  ASSERT_TRUE(bill.Master()->SetChecked(false));
  EXPECT_FALSE(bill.Checked());
  EXPECT_EQ(count(QStringLiteral("select count(*) from productsin where Checkman is null and CheckTime is null")), 1);
  // Deleted meanwhile by another operator: nothing approved, the record unchanged.
  Database->Execute(QStringLiteral("delete from productsindl"));
  Database->Execute(QStringLiteral("delete from productsin"));
  EXPECT_FALSE(bill.Master()->SetChecked(true));
  EXPECT_FALSE(bill.Checked());
  // CheckBill also fails and prompts CheckFailedText.
  EXPECT_FALSE(bill.CheckBill(true));
  EXPECT_TRUE(prompter.Texts().contains(CheckFailedText()));
  EXPECT_EQ(bill.State(), bsClose);  // read again: it is gone
}

TEST_P(DocumentModelTest, SavingADocumentDeletedMeanwhileSaysSo) {
  TMaterialsInBill bill;
  newDocument(bill, 1, {{1, 5}});
  Database->Execute(QStringLiteral("delete from materialsindl"));
  Database->Execute(QStringLiteral("delete from materialsin"));
  bill.Master()->Query()->Edit();
  bill.Master()->NotesFld->SetAsString(QStringLiteral("改"));
  // The header's update finds nothing, so the save fails and the operator is prompted.
  EXPECT_FALSE(bill.SaveBill());
  EXPECT_EQ(prompter.LastText(), BillNotSavedText());
  // Still in edit, so the pending change is kept.
  EXPECT_EQ(bill.State(), bsEdit);
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsindl")), 0);  // no line written either
}

// A copy of an approved document is a new, unapproved document with its own number; the
// original stays approved.
TEST_P(DocumentModelTest, CopyingAnApprovedDocumentMakesANewUnapprovedOne) {
  TMaterialsInBill bill;
  bill.Master()->SetNumberingDay(QDate(2007, 11, 13));
  // Document 1 with line ids 1 and 2, approved.
  const int first = approvedDocument(bill, 1, {{1, 10}, {2, 20}});
  bill.CopyBill();
  EXPECT_EQ(bill.State(), bsEdit);
  EXPECT_FALSE(bill.Checked());
  ASSERT_TRUE(bill.SaveBill());
  // The copy is saved as a new document with id 2, number 0002 and new line ids 3 and 4.
  EXPECT_EQ(bill.Master()->CurrentId(), 2);
  EXPECT_EQ(bill.Master()->CodeFld->AsString(), QStringLiteral("MI07110002"));
  EXPECT_EQ(storedLineIds(QStringLiteral("materialsindl"), 2), (QList<int>{3, 4}));
  EXPECT_EQ(storedLineIds(QStringLiteral("materialsindl"), first), (QList<int>{1, 2}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from materialsin where Checkman is not null")), 1);
  // Material 1 has 10 on the approved original and 10 on the unapproved copy; the stock is 10.
  EXPECT_DOUBLE_EQ(stock(1), 10);  // only the original counts
}

// The sets carry the fields the windows and grids expect, with their captions and lookups.
TEST_P(DocumentModelTest, FieldsCaptionsAndLookups) {
  TMaterialsIn header;
  const QStringList names = {QStringLiteral("Id"),       QStringLiteral("Code"),      QStringLiteral("BizDate"),
                             QStringLiteral("SignId"),   QStringLiteral("MinSignName"), QStringLiteral("TypeId"),
                             QStringLiteral("MinTypeName"), QStringLiteral("Billman"), QStringLiteral("BillTime"),
                             QStringLiteral("Checkman"), QStringLiteral("CheckTime"), QStringLiteral("Notes"),
                             QStringLiteral("RowVer")};
  QStringList fields;
  // The field order must match too, including the lookup names MinSignName and MinTypeName.
  for (int f = 0; f < header.Query()->FieldCount(); ++f) fields << header.Query()->Fields(f)->FieldName();
  EXPECT_EQ(fields, names);
  EXPECT_EQ(header.SignIdFld->NameFld->DisplayLabel(), QStringLiteral("方向"));
  EXPECT_FALSE(header.SignIdFld->Field->Visible());
  EXPECT_FALSE(header.RowVerFld->Visible());
  EXPECT_EQ(header.TypeIdFld->NameFld->DisplayLabel(), QStringLiteral("类别"));
  // The direction names map to ids: 入库 is 1 and 退库 is -1, as the lines below show.
  EXPECT_EQ(header.SignIdFld->Names(), (QStringList{QStringLiteral("入库"), QStringLiteral("退库")}));
  TMaterialsOutList issues;
  EXPECT_EQ(issues.SignIdFld->Names(), (QStringList{QStringLiteral("领料"), QStringLiteral("退料")}));
  // Issues use their own lookup field name and their own names for the directions.
  EXPECT_EQ(issues.SignIdFld->NameFld->FieldName(), QStringLiteral("MoutSignName"));

  TMaterialsInBill bill;
  newDocument(bill, 1, {{1, 1}});
  EXPECT_EQ(bill.Master()->SignIdFld->NameFld->AsString(), QStringLiteral("入库"));
  // newDocument never sets TypeId, so this 1 is the value the new document starts with.
  EXPECT_EQ(bill.Master()->TypeIdFld->Field->AsInteger(), 1);
  EXPECT_FALSE(bill.Master()->TypeIdFld->NameFld->AsString().isEmpty());
  bill.Master()->Query()->Edit();
  EXPECT_TRUE(bill.Master()->SignIdFld->SetName(QStringLiteral("退库")));
  EXPECT_EQ(bill.Master()->SignIdFld->Field->AsInteger(), -1);
  // A name of the issue kind is refused and leaves the id at -1.
  EXPECT_FALSE(bill.Master()->SignIdFld->SetName(QStringLiteral("领料")));
  EXPECT_EQ(bill.Master()->SignIdFld->Field->AsInteger(), -1);
  // The key and the item's columns are not for typing into.
  EXPECT_TRUE(bill.Details()->dlIdFld->ReadOnly());
  EXPECT_TRUE(bill.Details()->MaterialCodeFld->ReadOnly());
  EXPECT_FALSE(bill.Details()->QtyFld->ReadOnly());
  EXPECT_EQ(bill.Details()->MaterialCodeFld->DisplayLabel(), QStringLiteral("货号"));
  TProductsIndl productLines;
  // On product lines the order id is read-only as well.
  EXPECT_TRUE(productLines.TouchanIdFld->ReadOnly());
}

}  // namespace

INSTANTIATE_DB_TEST(DocumentModelTest);
