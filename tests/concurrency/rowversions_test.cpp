// Two operators on one record: each save counts the row's version up and writes only over the
// version it loaded, so the second of two saves of the same record is refused and shows the
// first one's work instead of overwriting it; a save never conflicts with the operator's own
// earlier save; and a database from before the versions gets them when it is connected.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/sql/rowversion.h"
#include "data/sql/schemaupgrade.h"
#include "documents/documentsfixture.h"
#include "masterdata/materialset.h"
#include "masterdata/productbomset.h"
#include "masterdata/productset.h"
#include "production/touchanset.h"

namespace {

class RowVersionTest : public DocumentsDbTest {
protected:
  void SetUp() override {
    DocumentsDbTest::SetUp();
    insertMasterData();
    insertBomLine(1, 1, 1, 2);
  }
  static QString text(const QString& sql) { return scalar(sql, {}).toString(); }
};

// One kind of record as two operators see it: each opens the record in a working copy of its
// own, changes a text and saves.
struct TEditedRecord {
  const char* Name;
  std::function<std::unique_ptr<TQuerySet>()> Open;  // the record, loaded
  std::function<TField*(TQuerySet&)> Changed;         // the text both operators change
  std::function<bool(TQuerySet&)> Save;
  const char* Stored;                                 // reads the text as stored
};

template <typename Set>
std::unique_ptr<TQuerySet> opened(int id) {
  auto set = std::make_unique<Set>();
  set->OpenById(id);
  return set;
}

TEST_P(RowVersionTest, TheSecondOfTwoSavesIsRefusedAndShowsTheFirst) {
  const QList<TEditedRecord> records = {
      {"material", [] { return opened<TMaterialSet>(1); }, [](TQuerySet& s) { return static_cast<TMaterialSet&>(s).NameFld; },
       [](TQuerySet& s) { return static_cast<TMaterialSet&>(s).Save(); }, "select Name from materials where Id=1"},
      {"product", [] { return opened<TProductSet>(1); }, [](TQuerySet& s) { return static_cast<TProductSet&>(s).NameFld; },
       [](TQuerySet& s) { return static_cast<TProductSet&>(s).Save(); }, "select Name from products where Id=1"},
      {"order", [] { return opened<TTouchanSet>(1); }, [](TQuerySet& s) { return static_cast<TTouchanSet&>(s).NotesFld; },
       [](TQuerySet& s) { return static_cast<TTouchanSet&>(s).Save(); }, "select Notes from touchans where Id=1"},
  };
  for (const TEditedRecord& r : records) {
    SCOPED_TRACE(r.Name);
    auto first = r.Open();
    auto second = r.Open();
    const auto change = [&](TQuerySet& set, const QString& value) {
      set.Query()->Edit();
      r.Changed(set)->SetAsString(value);
    };
    change(*first, QStringLiteral("甲改"));
    ASSERT_TRUE(r.Save(*first));
    change(*first, QStringLiteral("甲又改"));  // the operator's own earlier save is no conflict
    ASSERT_TRUE(r.Save(*first));

    change(*second, QStringLiteral("乙改"));
    try {
      r.Save(*second);
      ADD_FAILURE() << "the overtaken save went through";
    } catch (const ERowOvertaken& e) {
      EXPECT_EQ(e.Message(), kRecordChangedText);
    }
    EXPECT_EQ(text(QString::fromLatin1(r.Stored)), QStringLiteral("甲又改"));
    // The second operator now sees the first one's work, and may change it from there.
    EXPECT_EQ(r.Changed(*second)->AsString(), QStringLiteral("甲又改"));
    change(*second, QStringLiteral("乙改"));
    ASSERT_TRUE(r.Save(*second));
    EXPECT_EQ(text(QString::fromLatin1(r.Stored)), QStringLiteral("乙改"));
  }
}

TEST_P(RowVersionTest, ABillOfMaterialsChangedMeanwhileIsNotOverwritten) {
  TProductBomSet first, second;
  first.SetProductId2(1);
  second.SetProductId2(1);
  first.Query()->Edit();
  first.QtyFld->SetAsFloat(5);
  ASSERT_TRUE(first.SaveLines(1));
  first.Query()->Edit();
  first.QtyFld->SetAsFloat(6);
  ASSERT_TRUE(first.SaveLines(1));

  second.Query()->Edit();
  second.QtyFld->SetAsFloat(9);
  EXPECT_FALSE(second.SaveLines(1));
  EXPECT_EQ(prompter.LastText(), kRecordChangedText);
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select Qty from productbom where Id=1"), {}).toDouble(), 6);
  EXPECT_DOUBLE_EQ(second.QtyFld->AsFloat(), 6);
}

TEST_P(RowVersionTest, ADocumentChangedMeanwhileIsNeitherSavedNorApprovedOverIt) {
  TMaterialsInBill maker;
  const int id = newDocument(maker, 1, {{1, 10}});
  TMaterialsInBill other;
  ASSERT_TRUE(other.LoadBill(id));

  // The maker changes the document twice without reading it again, then approves it.
  for (const QString& note : {QStringLiteral("一改"), QStringLiteral("二改")}) {
    maker.Master()->Query()->Edit();
    maker.Master()->NotesFld->SetAsString(note);
    ASSERT_TRUE(maker.SaveBill()) << prompter.LastText().toStdString();
  }

  // The other operator's copy is older: neither its save nor its approval goes through, and
  // the window shows the stored document afterwards.
  other.Master()->Query()->Edit();
  other.Master()->NotesFld->SetAsString(QStringLiteral("乙改"));
  EXPECT_FALSE(other.SaveBill());
  EXPECT_EQ(prompter.LastText(), kDocumentChangedText);
  EXPECT_EQ(other.Master()->NotesFld->AsString(), QStringLiteral("二改"));
  EXPECT_EQ(other.State(), bsBrowse);

  ASSERT_TRUE(maker.CheckBill(true));
  EXPECT_FALSE(other.CheckBill(false));  // it would un-approve what it has not seen approved
  EXPECT_EQ(prompter.LastText(), kDocumentChangedText);
  EXPECT_TRUE(other.Checked());
  EXPECT_EQ(text(QStringLiteral("select Checkman from materialsin where Id=%1").arg(id)), QStringLiteral("sa"));
  EXPECT_DOUBLE_EQ(stock(1), 10);

  // A save that fails and is rolled back keeps the version it loaded: the retry goes through.
  maker.CheckBill(false);
  maker.Master()->Query()->Edit();
  maker.Master()->NotesFld->SetAsString(QStringLiteral("三改"));
  maker.Details()->Query()->Edit();
  maker.Details()->QtyFld->SetAsFloat(12);
  maker.Details()->Query()->Post();
  Database->FailStatementAt(2);  // the line's update, after the header's
  EXPECT_FALSE(maker.SaveBill());
  ASSERT_TRUE(maker.SaveBill()) << prompter.LastText().toStdString();
  EXPECT_EQ(text(QStringLiteral("select Notes from materialsin where Id=%1").arg(id)), QStringLiteral("三改"));
}

// A database from before the row versions: the columns and the views' versions are added when
// it is connected, and the rows keep their data.
TEST_P(RowVersionTest, AnOlderDatabaseGetsTheVersionsWhenConnected) {
  QSqlDatabase db = Database->Connection();
  QSqlQuery q(db);
  const auto run = [&](const QString& sql) { ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString(); };
  run(QStringLiteral("drop view productbomview"));
  run(QStringLiteral("drop view touchanview"));
  for (const QString& table : VersionedTables()) run(QStringLiteral("alter table %1 drop column RowVer").arg(table));
  if (!IsPostgres()) run(QStringLiteral("PRAGMA user_version = 1"));
  const QString connection = Database->ConnectionString();
  Database->SetConnected(false);

  ASSERT_TRUE(Database->Connect(connection)) << prompter.LastText().toStdString();
  for (const QString& table : VersionedTables())
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where RowVer=1").arg(table), {}).toInt(),
              scalar(QStringLiteral("select count(*) from %1").arg(table), {}).toInt())
        << table.toStdString();
  EXPECT_EQ(scalar(QStringLiteral("select RowVer from touchanview where Id=1"), {}).toInt(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select RowVer from productbomview where Id=1"), {}).toInt(), 1);
  EXPECT_EQ(text(QStringLiteral("select Name from materials where Id=1")), QStringLiteral("料1"));
  TMaterialSet materials;
  materials.OpenById(1);
  materials.Query()->Edit();
  materials.NameFld->SetAsString(QStringLiteral("改"));
  EXPECT_TRUE(materials.Save());
}

INSTANTIATE_DB_TEST(RowVersionTest);

}  // namespace
