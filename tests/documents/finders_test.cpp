// Finder criteria and lists: date bounds that include the whole last day, direction, type,
// number and remark fragments, maker and approver, quotes and wildcards typed into any
// criterion, and the order of the result.
#include <gtest/gtest.h>

#include <memory>

#include "documents/materialsinlist.h"
#include "documents/materialsoutlist.h"
#include "documents/productsinlist.h"
#include "documents/documentsfixture.h"

namespace {

// Checks the search criteria of the three document lists against the same five headers, written
// into each kind's own header table. insertHeaders stores an empty checkman as null. found runs
// Search and returns the Id column in row order, and setCriterion writes one criterion into the
// where-record. Each case resets the where-record first, so its expected ids follow from that
// criterion alone. The lists are compared in order, so they also fix the order by business date.
struct THeaderRow {
  int id;
  QString code;
  QDateTime bizDate;
  int signId;
  QString billman, checkman, notes;
};

class FindersTest : public DocumentsDbTest {
protected:
  // An empty checkman is bound as a typed null QString variant, so those rows hold Checkman null
  // rather than an empty string.
  static void insertHeaders(const QString& table, const QList<THeaderRow>& rows) {
    for (const THeaderRow& r : rows)
      exec(QStringLiteral("insert into %1(Id,Code,BizDate,SignId,Billman,Checkman,Notes) "
                          "values(:Id,:Code,:BizDate,:SignId,:Billman,:Checkman,:Notes)")
               .arg(table),
           {DBParam(QStringLiteral("Id"), r.id), DBParam(QStringLiteral("Code"), r.code),
            DBParam(QStringLiteral("BizDate"), r.bizDate), DBParam(QStringLiteral("SignId"), r.signId),
            DBParam(QStringLiteral("Billman"), r.billman),
            DBParam(QStringLiteral("Checkman"), r.checkman.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : r.checkman),
            DBParam(QStringLiteral("Notes"), r.notes)});
  }
  static QList<int> found(TBillList& list) {
    list.Search();
    QList<int> ids;
    for (int r = 0; r < list.Query()->RecordCount(); ++r) ids << list.Query()->ValueAt(r, list.IdFld->Index()).toInt();
    return ids;
  }
  // Every date falls in 2005; hour and minute default to midnight, which is how a day bound is
  // given below.
  static QDateTime at(int month, int day, int hour = 0, int minute = 0) { return QDateTime(QDate(2005, month, day), QTime(hour, minute)); }
  static void setCriterion(TField* field, const QVariant& value) {
    field->DataSet()->Edit();  // no-op in insert state; the row stays pending
    field->SetValue(value);
  }

  // The same headers in each kind's table, listed out of date order.
  static QList<THeaderRow> headers() {
    // By date the ids run 4, 3, 5, 2, 1. Id 4 sits at 23:00 on 31 January and id 2 at 23:59 on 28
    // February, at the very end of a day that a bound may name.
    return {
        {1, QStringLiteral("MI05030001"), at(3, 1), 1, QStringLiteral("sa"), QString(), QStringLiteral("三月")},
        {2, QStringLiteral("MI05020002"), at(2, 28, 23, 59), -1, QStringLiteral("O'Brien"), QStringLiteral("D'Arcy"),
         QStringLiteral("it's 100%")},
        {3, QStringLiteral("MI05020001"), at(2, 1), 1, QStringLiteral("sa"), QStringLiteral("仓管员"), QStringLiteral("首单")},
        {4, QStringLiteral("MI0502'9"), at(1, 31, 23, 0), -1, QStringLiteral("sa"), QString(), QStringLiteral("一月底")},
        {5, QStringLiteral("MI05020003"), at(2, 15, 12), 1, QStringLiteral("计划员"), QStringLiteral("仓管员"), QStringLiteral("100 件")},
    };
  }
};

TEST_P(FindersTest, EachCriterionSelectsWhatItSaysInEveryKind) {
  std::unique_ptr<TBillList> lists[] = {std::make_unique<TMaterialsInList>(), std::make_unique<TMaterialsOutList>(),
                                        std::make_unique<TProductsinList>()};
  for (auto& list : lists) {
    SCOPED_TRACE(list->Kind().HeaderTable.toStdString());
    // Each kind writes into its own header table, so the same ids can be used again in every pass.
    insertHeaders(list->Kind().HeaderTable, headers());
    TBillWhere* w = list->Where();
    const struct {
      TField* field;
      QVariant value;
      QList<int> ids;
    } cases[] = {
        {nullptr, QVariant(), {4, 3, 5, 2, 1}},  // none: all, by date
        {w->BizDate1Fld, at(2, 1), {3, 5, 2, 1}},
        {w->BizDate2Fld, at(2, 28), {4, 3, 5, 2}},  // the whole last day
        {w->BizDate2Fld, at(1, 31, 8), {4}},       // the time of a bound does not count
        {w->CodeFld, QStringLiteral("0502"), {4, 3, 5, 2}},
        {w->CodeFld, QStringLiteral("mi0503"), {1}},  // case does not matter
        {w->CodeFld, QStringLiteral("'"), {4}},
        {w->CodeFld, QStringLiteral("_"), {}},         // wildcards are taken as typed
        {w->NotesFld, QStringLiteral("100"), {5, 2}},
        {w->NotesFld, QStringLiteral("%"), {2}},
        {w->NotesFld, QStringLiteral("it's"), {2}},
        {w->BillmanFld, QStringLiteral("O'Brien"), {2}},
        {w->BillmanFld, QStringLiteral("sa"), {4, 3, 1}},
        {w->CheckmanFld, QStringLiteral("D'Arcy"), {2}},
        {w->CheckmanFld, QStringLiteral("仓管员"), {3, 5}},
        {w->SignIdFld->Field, -1, {4, 2}},
    };
    for (const auto& c : cases) {
      w->Reset();
      if (c.field) setCriterion(c.field, c.value);
      EXPECT_EQ(found(*list), c.ids) << (c.field ? c.field->FieldName().toStdString() : "none") << " "
                                     << c.value.toString().toStdString();
    }
    // Criteria combine; a quote in every text criterion at once.
    w->Reset();
    // Only id 2 meets all of these at once. The dates keep 3, 5 and 2, and the fragment 05020
    // drops 4, whose number is MI0502'9. Maker, approver, remark and direction then leave 2.
    setCriterion(w->BizDate1Fld, at(2, 1));
    setCriterion(w->BizDate2Fld, at(2, 28));
    setCriterion(w->CodeFld, QStringLiteral("05020"));
    setCriterion(w->BillmanFld, QStringLiteral("O'Brien"));
    setCriterion(w->CheckmanFld, QStringLiteral("D'Arcy"));
    setCriterion(w->NotesFld, QStringLiteral("'s"));
    // The direction is set through its name rather than its value, and the row found shows that
    // same name in the list's direction column.
    ASSERT_TRUE(w->SignIdFld->SetName(list->Kind().ReturnName));
    EXPECT_EQ(found(*list), QList<int>{2});
    EXPECT_EQ(list->SignIdFld->NameFld->AsString(), list->Kind().ReturnName);
    w->Reset();
    EXPECT_EQ(found(*list).size(), 5);
  }
}

// Ids 2 and 5 get type 2 and the rest type 1. The result lists 5 before 2 because 5 is dated 15
// February and 2 is dated 28 February.
TEST_P(FindersTest, ReceiptsAreFoundByTypeAndShowIt) {
  insertHeaders(QStringLiteral("materialsin"), headers());
  exec(QStringLiteral("update materialsin set TypeId=1"), {});
  exec(QStringLiteral("update materialsin set TypeId=:T where Id in (2, 5)"), {DBParam(QStringLiteral("T"), 2)});
  // The type row is added only when it is absent, so the insert cannot collide with an existing Id
  // 2.
  const bool secondType = count(QStringLiteral("select count(*) from materialsintype where Id=2")) == 1;
  if (!secondType) exec(QStringLiteral("insert into materialsintype(Id,Name) values(2,'退货')"), {});
  TMaterialsInList list;  // reads its types when made
  setCriterion(list.Where()->TypeIdFld->Field, 2);
  EXPECT_EQ(found(list), (QList<int>{5, 2}));
  // The found row shows a type name that is not empty, and it is the one the where-record's type
  // lookup displays for value 2.
  EXPECT_FALSE(list.TypeIdFld->NameFld->AsString().isEmpty());
  EXPECT_EQ(list.TypeIdFld->NameFld->AsString(), list.Where()->TypeIdFld->NameFld->AsString());
}

}  // namespace

INSTANTIATE_DB_TEST(FindersTest);
