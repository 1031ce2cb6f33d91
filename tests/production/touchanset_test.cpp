// Production orders: keys, what each reader loads, what an edit and a status change write (and
// keep), orders deleted meanwhile by another operator, the product search, and deletion.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "data/errors.h"
#include "masterdata/productset.h"
#include "production/productionfixture.h"
#include "production/touchanset.h"
#include "production/touchanstatus.h"
#include "tabular/batchupdate.h"
#include "data/sql/datalayer.h"

namespace {

// Only the start of the refusal is fixed. The order and document it names follow, so tests check
// it with startsWith and endsWith.
const QString kRefusedStart = QStringLiteral("为了数据的完整性,现在不能删除该记录.");

class TouchanSetTest : public ProductionDbTest {
protected:
  // Adds an order the way order creation does: append, fill, Save.
  static bool addOrder(TTouchanSet& set, int productId, const QVariant& qty, const QString& notes = QString()) {
    set.Query()->Append();
    set.ProductIdFld->SetAsInteger(productId);
    set.QtyFld->SetValue(qty);
    set.NotesFld->SetAsString(notes);
    set.TouDateFld->SetAsDateTime(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    // Save returns false for a vanished row and throws EInputError when the database refuses the
    // row. Callers here rely on both outcomes.
    return set.Save();
  }
  // Ids of the rows shown, in their order.
  static QList<int> shownIds(const TTouchanSet& set) {
    QList<int> ids;
    const TDataSet* q = set.Query();
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, set.IdFld->Index()).toInt();
    return ids;
  }
  // On a failed Locate the fatal assertion only leaves this helper, not the calling test. The
  // streamed id tells which locate failed.
  static void go(TTouchanSet& set, int id) { ASSERT_TRUE(set.Query()->Locate(QStringLiteral("Id"), id)) << id; }
  // Reads the table itself through the shared record set, ordered by Id. The result is independent
  // of any set's loaded or filtered rows.
  static QList<int> storedIds() {
    QList<int> ids;
    SharedRecordSet->Open(QStringLiteral("select Id from touchans order by Id"));
    const TDataSet* q = SharedRecordSet->DataSet();
    for (int r = 0; r < q->RecordCount(); ++r) ids << q->ValueAt(r, 0).toInt();
    return ids;
  }
  // Uses the database server's date, so the completion check does not depend on the client clock.
  static QDate serverToday() { return Database->ServerDate().date(); }
};

TEST_P(TouchanSetTest, FirstOrderGetsIdOneAndIsNotStartedLaterOnesFollowTheHighest) {
  insertProduct(1);
  TTouchanSet set;
  set.OpenByStatus(QString());
  // On an empty table the next id is 1. It is asked inside a transaction, as Save would ask it.
  InTransaction([&] { EXPECT_EQ(set.NewTouchanId(), 1); });
  ASSERT_TRUE(addOrder(set, 1, 0.0, QStringLiteral("急")));  // a quantity of 0 is taken as typed
  EXPECT_EQ(set.IdFld->AsInteger(), 1);
  // A successful Save leaves the set in Browse, showing the new row's Id.
  EXPECT_EQ(set.Query()->State(), TDataSetState::Browse);
  EXPECT_EQ(set.StatusFld->AsString(), QString());
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), QString());
  EXPECT_TRUE(column(QStringLiteral("ComDate"), 1).isNull());
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 1).toDouble(), 0.0);
  EXPECT_EQ(column(QStringLiteral("Notes"), 1).toString(), QStringLiteral("急"));
  EXPECT_EQ(column(QStringLiteral("TouDate"), 1).toDateTime().date(), QDate(2024, 3, 2));

  insertOrder(40, 1, 1, TouchanStatus::Running);
  ASSERT_TRUE(addOrder(set, 1, -3.0));
  // Ids follow the highest stored Id, not the row count. With rows 1 and 40 stored, the next is
  // 41, not 3.
  EXPECT_EQ(set.IdFld->AsInteger(), 41);
  // A negative quantity is accepted at this level; only the dialog asks about it.
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 41).toDouble(), -3.0);

  // A product deleted meanwhile: the database refuses, the row stays for correction.
  set.Query()->Append();
  // Product 999 was never inserted. The database refuses it and Save throws EInputError. The row
  // stays in Insert for correction, and nothing new is stored.
  set.ProductIdFld->SetAsInteger(999);
  EXPECT_THROW(set.Save(), EInputError);
  EXPECT_EQ(set.Query()->State(), TDataSetState::Insert);
  EXPECT_EQ(storedIds(), (QList<int>{1, 40, 41}));
}

TEST_P(TouchanSetTest, EachReaderLoadsExactlyTheOrdersItTakes) {
  insertProduct(1);
  const QString statuses[] = {TouchanStatus::NotStarted, TouchanStatus::Running, TouchanStatus::Paused,
                              TouchanStatus::Completed};
  for (int i = 0; i < 4; ++i) insertOrder(i + 1, 1, 5, statuses[i]);
  for (TTouchanReader reader : {TTouchanReader::OrderList, TTouchanReader::DocumentPicker,
                                TTouchanReader::RequirementList, TTouchanReader::History}) {
    QList<int> expected;
    // The expected ids come from ReaderTakes, so the test checks that each reader's query agrees
    // with that same rule.
    for (int i = 0; i < 4; ++i)
      if (ReaderTakes(reader, statuses[i])) expected << i + 1;
    TTouchanSet set;
    set.OpenByStatus(OpenByStatusArgument(reader).value());
    EXPECT_EQ(shownIds(set), expected) << int(reader);
  }
  // Progress has no status argument, which is why it is left out of the loop above.
  EXPECT_FALSE(OpenByStatusArgument(TTouchanReader::Progress).has_value());
  TTouchanSet one;
  one.OpenById(3);
  EXPECT_EQ(shownIds(one), QList<int>{3});
  // An unknown id leaves the query active and empty rather than closed.
  one.OpenById(99);
  EXPECT_TRUE(one.Query()->Active());
  EXPECT_TRUE(one.Query()->IsEmpty());
}

TEST_P(TouchanSetTest, ListShowsTheProductUnderItsCaptionsAndEditsOnlyDateQuantityAndNotes) {
  insertProductClass(QStringLiteral("03"));
  insertProduct(1, QStringLiteral("03"), QStringLiteral("zz"));
  insertOrder(1, 1, 5, TouchanStatus::Running, 2);
  TTouchanSet set;
  set.OpenById(1);
  EXPECT_EQ(set.ProductCodeFld->AsString(), QStringLiteral("P1"));
  EXPECT_EQ(set.ProductClassIdFld->AsString(), QStringLiteral("03"));
  EXPECT_EQ(set.ProductLookIdFld->AsString(), QStringLiteral("zz"));
  EXPECT_DOUBLE_EQ(set.ComQtyFld->AsFloat(), 2.0);
  EXPECT_EQ(set.ProductCodeFld->DisplayLabel(), QStringLiteral("货号"));
  EXPECT_EQ(set.ProductS5Fld->DisplayLabel(), QStringLiteral("单位"));
  EXPECT_FALSE(set.ProductLookIdFld->Visible());
  QStringList editable;
  // Collects the fields that accept edits. Only TouDate, Qty and Notes do. Product columns, status
  // and ComQty stay read-only.
  for (int i = 0; i < set.Query()->FieldCount(); ++i)
    if (set.Query()->Fields(i)->CanModify()) editable << set.Query()->Fields(i)->FieldName();
  EXPECT_EQ(editable, (QStringList{"TouDate", "Qty", "Notes"}));
}

// The list was loaded while the order ran; meanwhile it was completed, with notes, and received.
TEST_P(TouchanSetTest, AnEditKeepsStatusCompletionAndCompletedQuantity) {
  insertProduct(1);
  insertOrder(1, 1, 10, TouchanStatus::Running);
  TTouchanSet list;
  list.OpenByStatus(QString());
  go(list, 1);
  const QDateTime completed(QDate(2024, 4, 1), QTime(0, 0));
  // Another operator's completion, written after the list was loaded. The list's copy of these
  // columns is now stale.
  exec(QStringLiteral("update touchans set Status=:Status, ComDate=:ComDate, ComNotes=:ComNotes, ComQty=8 where Id=1"),
       {DBParam(QStringLiteral("Status"), TouchanStatus::Completed), DBParam(QStringLiteral("ComDate"), completed),
        DBParam(QStringLiteral("ComNotes"), QStringLiteral("质检合格"))});

  list.Query()->Edit();
  list.QtyFld->SetAsFloat(12);
  list.NotesFld->SetAsString(QStringLiteral("改"));
  // Saving the edit writes quantity and notes but not the stale status, completion or ComQty. The
  // stored values of those survive.
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(list.Query()->State(), TDataSetState::Browse);
  EXPECT_DOUBLE_EQ(list.QtyFld->AsFloat(), 12.0);
  EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 1).toDouble(), 12.0);
  EXPECT_EQ(column(QStringLiteral("Notes"), 1).toString(), QStringLiteral("改"));
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Completed);
  EXPECT_EQ(column(QStringLiteral("ComDate"), 1).toDateTime().date(), completed.date());
  EXPECT_EQ(column(QStringLiteral("ComNotes"), 1).toString(), QStringLiteral("质检合格"));
  EXPECT_DOUBLE_EQ(column(QStringLiteral("ComQty"), 1).toDouble(), 8.0);
}

TEST_P(TouchanSetTest, CompletionRecordsTheServersDateAndAnyOtherStatusClearsIt) {
  insertProduct(1);
  insertOrder(1, 1, 10, TouchanStatus::Running);
  TTouchanSet set;
  set.OpenByStatus(QString());
  go(set, 1);

  ASSERT_TRUE(set.SetStatus(TouchanStatus::Completed));
  EXPECT_EQ(set.StatusFld->AsString(), TouchanStatus::Completed);
  EXPECT_EQ(set.Query()->State(), TDataSetState::Browse);
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Completed);
  // Completion stores the server's date at midnight.
  EXPECT_EQ(column(QStringLiteral("ComDate"), 1).toDateTime(), QDateTime(serverToday(), QTime(0, 0)));
  // The completed order stays in the loaded list even though an open-orders reader would no longer
  // take it.
  EXPECT_EQ(shownIds(set), QList<int>{1});  // stays on screen until the list is read again

  // Completing again keeps the first date.
  const QDateTime first(QDate(2024, 4, 1), QTime(0, 0));
  // A different first date is written directly, so a second completion can be seen to keep it
  // rather than overwrite it.
  exec(QStringLiteral("update touchans set ComDate=:ComDate where Id=1"), {DBParam(QStringLiteral("ComDate"), first)});
  ASSERT_TRUE(set.SetStatus(TouchanStatus::Completed));
  EXPECT_EQ(column(QStringLiteral("ComDate"), 1).toDateTime(), first);

  // Moving to Running or Paused clears ComDate each time.
  for (const QString& status : {TouchanStatus::Running, TouchanStatus::Paused}) {
    ASSERT_TRUE(set.SetStatus(status));
    EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), status);
    EXPECT_TRUE(column(QStringLiteral("ComDate"), 1).isNull()) << status.toStdString();
  }
  // A status outside the known ones throws EError. Neither the table nor the field changes from
  // Paused.
  EXPECT_THROW(set.SetStatus(QStringLiteral("完成")), EError);
  EXPECT_EQ(column(QStringLiteral("Status"), 1).toString(), TouchanStatus::Paused);
  EXPECT_EQ(set.StatusFld->AsString(), TouchanStatus::Paused);
}

// Another operator deleted order 1 after the list was read; order 2 is untouched throughout.
TEST_P(TouchanSetTest, SaveAndStatusOfAVanishedOrderReturnFalseAndKeepTheRowAsStored) {
  insertProduct(1);
  // The three ways of writing a row are each tried against the same vanished order.
  enum class Way { Edit, BatchUpdate, Status };
  for (Way way : {Way::Edit, Way::BatchUpdate, Way::Status}) {
    SCOPED_TRACE(int(way));
    // The table is cleared each round so orders 1 and 2 can be inserted again with the same ids.
    exec(QStringLiteral("delete from touchans"), {});
    insertOrder(1, 1, 10, TouchanStatus::Running);
    insertOrder(2, 1, 20, TouchanStatus::Running);
    TTouchanSet set;
    set.OpenByStatus(QString());
    go(set, 1);
    exec(QStringLiteral("delete from touchans where Id=1"), {});
    TDataSet* q = set.Query();
    switch (way) {
      case Way::Edit:
        q->Edit();
        set.QtyFld->SetAsFloat(99);
        // The save fails, the edit is cancelled, the quantity returns to the loaded 10 and the row
        // stays listed.
        EXPECT_FALSE(set.Save());
        EXPECT_EQ(q->State(), TDataSetState::Browse);
        EXPECT_DOUBLE_EQ(set.QtyFld->AsFloat(), 10.0);
        EXPECT_EQ(shownIds(set), (QList<int>{1, 2}));
        break;
      case Way::BatchUpdate: {
        // The batch update posts each row before its batch procedure saves it.
        QList<bool> saved;
        // The batch procedure is called once per updated row. Here Save runs inside it and records
        // its result.
        BatchUpdateRecords(*q, QStringLiteral("Qty"), QStringLiteral("99"), {q->GetBookmark()},
                           [&] { saved << set.Save(); }, true);
        EXPECT_EQ(saved, QList<bool>{false});
        // Unlike a failed single edit, the failed batch leaves the list re-read, so the vanished
        // order 1 is gone from it.
        EXPECT_EQ(shownIds(set), QList<int>{2});  // the database has no such order any more
        break;
      }
      case Way::Status:
        // The status change fails without entering an edit state; the field still shows Running.
        EXPECT_FALSE(set.SetStatus(TouchanStatus::Paused));
        EXPECT_EQ(set.StatusFld->AsString(), TouchanStatus::Running);
        EXPECT_EQ(q->State(), TDataSetState::Browse);
        break;
    }
    // Whatever the way, order 2 keeps its quantity and status.
    EXPECT_EQ(storedIds(), QList<int>{2});
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Qty"), 2).toDouble(), 20.0);
    EXPECT_EQ(column(QStringLiteral("Status"), 2).toString(), TouchanStatus::Running);
  }
}

// Class matches by prefix and the other fields by substring. Single quotes are doubled: O'Neil
// becomes O''Neil and '' becomes ''''. Terms follow a fixed field order: S1 comes before S5 though
// S5 was set first.
TEST_P(TouchanSetTest, FilterTextJoinsTheProductCriteriaAndDoublesQuotes) {
  struct Case {
    QList<QPair<QString, QString>> criteria;
    QString text;
  };
  const Case cases[] = {
      {{}, QString()},
      {{{"ClassId", "01"}, {"Code", "AB"}}, "ProductClassId like '01%' and ProductCode like '%AB%'"},
      {{{"Name", "O'Neil"}, {"LookId", "''"}}, "ProductName like '%O''Neil%' and ProductLookId like '%''''%'"},
      {{{"S5", "台"}, {"S1", "x"}}, "ProductS1 like '%x%' and ProductS5 like '%台%'"},
  };
  TProductFilter filter;
  for (const Case& c : cases) {
    // Reset between cases keeps criteria from an earlier case out of the text.
    filter.Reset();
    for (const auto& [field, value] : c.criteria) filter.Criterion(field)->SetAsString(value);
    EXPECT_EQ(TouchanFilterText(filter), c.text);
  }
}

TEST_P(TouchanSetTest, SearchNarrowsTheLoadedOrdersWithoutAskingTheDatabase) {
  for (const char* code : {"03", "0301", "04"}) insertProductClass(QLatin1String(code));
  insertProduct(1, QStringLiteral("03"), QStringLiteral("gg"), QStringLiteral("钢管"));
  insertProduct(2, QStringLiteral("0301"), QStringLiteral("GB"), QStringLiteral("钢板"));
  insertProduct(3, QStringLiteral("04"), QStringLiteral("gs"), QStringLiteral("O'Neil 钢"));
  for (int id = 1; id <= 3; ++id) insertOrder(id, id, 1, TouchanStatus::Running);
  TTouchanSet set;
  set.OpenByStatus(TouchanStatus::Running);
  // All orders are deleted after loading. Any query to the database would now return nothing, so
  // rows that still show prove the search runs over the loaded rows.
  exec(QStringLiteral("delete from touchans"), {});

  struct Case {
    QString classId, name, lookId;
    QList<int> ids;
  };
  // "G" takes gg, GB and gs alike, so the look id match ignores case. "04" with "板" takes nothing
  // because every criterion must hold.
  const Case cases[] = {
      {"03", "", "", {1, 2}}, {"0301", "", "", {2}},       {"", "O'N", "", {3}}, {"", "", "G", {1, 2, 3}},
      {"", "'", "", {3}},     {"04", "板", "", {}},         {"", "", "", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    set.Filter()->Reset();
    set.Filter()->ClassIdFld->SetAsString(c.classId);
    set.Filter()->NameFld->SetAsString(c.name);
    set.Filter()->LookIdFld->SetAsString(c.lookId);
    set.SetFilterActive(true);
    EXPECT_EQ(shownIds(set), c.ids) << c.classId.toStdString() << "/" << c.name.toStdString() << "/"
                                    << c.lookId.toStdString();
  }
  set.Filter()->NameFld->SetAsString(QStringLiteral("钢管"));
  set.SetFilterActive(true);
  // Turning the filter off shows every loaded row even though a name criterion is still set.
  set.SetFilterActive(false);
  EXPECT_EQ(shownIds(set), (QList<int>{1, 2, 3}));
}

// Order 1 is named by a receipt line, order 2 by an issue; 3, 4 and 5 by nothing.
TEST_P(TouchanSetTest, DeletionIsRefusedForAnOrderADocumentNamesAndWholeOtherwise) {
  insertProduct(1);
  insertMaterial(1);
  for (int id = 1; id <= 5; ++id) insertOrder(id, 1, 1, TouchanStatus::Running);
  insertProductsIn(1, 1, false, QDate(2024, 3, 3));
  insertProductsInLine(1, 1, 1, 4);
  // Two lines of the same receipt both name order 1, yet the refusal names the receipt once.
  insertProductsInLine(2, 1, 1, 2);  // the same receipt twice names it once
  insertMaterialsOut(1, 1, true, 2);
  TTouchanSet set;
  set.OpenByStatus(QString());

  struct Refused {
    QList<int> ids;
    QString named;
  };
  // Order 3 is named by nothing, yet asking for 3 and 1 together is refused whole. The message
  // names only the blocking order and its document code.
  const Refused refused[] = {
      {{3, 1}, QStringLiteral("投产 ID 1 已被单据引用: 成品入库 ") + docCode(QStringLiteral("MI"), 1)},
      {{2, 4}, QStringLiteral("投产 ID 2 已被单据引用: 领料出库 ") + docCode(QStringLiteral("MT"), 1)},
  };
  for (const Refused& r : refused) {
    prompter.shown.clear();
    // A refusal returns false, shows one message and deletes nothing from the table or the list.
    EXPECT_FALSE(set.DeleteTouchans(r.ids));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.LastText().startsWith(kRefusedStart)) << prompter.LastText().toStdString();
    EXPECT_TRUE(prompter.LastText().endsWith(r.named)) << prompter.LastText().toStdString();
    EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shownIds(set), (QList<int>{1, 2, 3, 4, 5}));
  }

  // Several at once, one of them hidden by the search and one deleted meanwhile elsewhere.
  prompter.shown.clear();
  // The code search hides every row, and order 4 is deleted elsewhere. Deletion by id still
  // removes 3 and 5, treats the missing 4 as no error and shows no message.
  set.Filter()->CodeFld->SetAsString(QStringLiteral("nothing"));
  set.SetFilterActive(true);
  exec(QStringLiteral("delete from touchans where Id=4"), {});
  EXPECT_TRUE(set.DeleteTouchans({3, 4, 5}));
  EXPECT_TRUE(prompter.shown.isEmpty());
  EXPECT_EQ(storedIds(), (QList<int>{1, 2}));
  set.SetFilterActive(false);
  EXPECT_EQ(shownIds(set), (QList<int>{1, 2}));
}

// A receipt line written by another operator between the check and the delete: the database's
// own rule refuses and the whole deletion is undone.
TEST_P(TouchanSetTest, TheDatabaseRefusesAnOrderNamedAfterTheCheck) {
  insertProduct(1);
  for (int id = 1; id <= 3; ++id) insertOrder(id, 1, 1, TouchanStatus::Running);
  insertProductsIn(90, 1, false, QDate(2024, 3, 3));
  // The trigger body writes a receipt line naming the order being deleted. It fires after the
  // document check has passed.
  const QString sneak = QStringLiteral("insert into productsindl(dlId,MastId,TouchanId,Qty) values(900+old.Id, 90, old.Id, 1)");
  // Definitions cannot be prepared: they go to the driver as they stand.
  const auto define = [](const QString& sql) {
    QSqlQuery q(Database->Connection());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
  };
  // PostgreSQL needs a trigger function. The other dialect takes the body inline in the trigger.
  if (IsPostgres()) {
    define(QStringLiteral("create function sneak() returns trigger language plpgsql as $$ begin %1; return old; end $$")
               .arg(sneak));
    define(QStringLiteral("create trigger sneak before delete on touchans for each row when (old.Id = 3) "
                          "execute function sneak()"));
  } else {
    define(QStringLiteral("create trigger sneak before delete on touchans when old.Id = 3 begin %1; end").arg(sneak));
  }
  TTouchanSet set;
  set.OpenByStatus(QString());
  // The database's refusal shows the same refusal start as the check. All three orders stay, and
  // no receipt line remains, so the trigger's insert was rolled back with the deletion.
  EXPECT_FALSE(set.DeleteTouchans({1, 2, 3}));
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.LastText().startsWith(kRefusedStart)) << prompter.LastText().toStdString();
  EXPECT_EQ(storedIds(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(shownIds(set), (QList<int>{1, 2, 3}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from productsindl")), 0);
}

INSTANTIATE_DB_TEST(TouchanSetTest);

}  // namespace
