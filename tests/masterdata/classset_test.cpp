// Class hierarchies: code allocation, the computed parent positions, saving, subtree deletion and
// the cases the code scheme cannot hold.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"
#include "masterdata/classset.h"
#include "testsupport/testdb.h"

namespace {

// Each code becomes one row whose name is "类" plus the code and whose note is "备注" plus the code,
// so a later check can tell a name or note the test wrote from one that was already there.
void insertClasses(const QString& table, const QStringList& codes) {
  for (const QString& code : codes)
    Database->Execute(QStringLiteral("insert into %1(Code,Name,Note) values(:Code,:Name,:Note)").arg(table),
                      {DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), QStringLiteral("类") + code),
                       DBParam(QStringLiteral("Note"), QStringLiteral("备注") + code)});
}

// Reads the codes back from the table itself in code order, apart from the class set's own query,
// so a test sees what was really written.
QStringList storedCodes(const QString& table) {
  QStringList out;
  // The table name is spliced into the text because SQL cannot bind an identifier as a parameter;
  // only the two test tables are ever passed.
  SharedRecordSet->Open(QStringLiteral("select Code from %1 order by Code").arg(table));
  TDataSet* q = SharedRecordSet->DataSet();
  for (q->First(); !q->Eof(); q->Next()) out << q->Fields(0)->AsString();
  q->Close();
  return out;
}

// Returns name and note of the row with this code, or an empty list when no row has it.
QStringList storedRow(const QString& table, const QString& code) {
  SharedRecordSet->Open(QStringLiteral("select Name,Note from %1 where Code=:Code").arg(table),
                        {DBParam(QStringLiteral("Code"), code)});
  TDataSet* q = SharedRecordSet->DataSet();
  QStringList row;
  // With no matching row the list stays empty, so a comparison with a two-element list fails
  // instead of reading fields of an empty result.
  if (!q->IsEmpty()) row << q->Fields(0)->AsString() << q->Fields(1)->AsString();
  q->Close();
  return row;
}

// Adds a class the way the tree does; returns its code.
QString addClass(TClassSet& set, const QString& parent, const QString& name) {
  // The parent code is set before the append: the allocation cases show the new code is built from
  // it, e.g. parent "05" gives a "05xx" code and an empty parent a two-digit top-level one.
  set.ParentCode = parent;
  set.Query()->Append();
  set.NameFld->SetAsString(name);
  set.SaveClass();
  // Only the name was set, so this is the code SaveClass allocated.
  return set.CodeFld->AsString();
}

// Every test works through a TMaterialclassSet held as its base TClassSet, over the materialclass
// table.
class ClassSetTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    set = std::make_unique<TMaterialclassSet>();
  }
  void TearDown() override {
    // The set and its query go before the base fixture's teardown runs.
    set.reset();
    DbTest::TearDown();
  }
  std::unique_ptr<TClassSet> set;
};

// An empty parent stands for the top level; existing codes are inserted before the class is added.
struct AllocationCase {
  const char* name;
  QStringList existing;
  QString parent;
  QString expected;
};

TEST_P(ClassSetTest, AllocatesTheNextCodeOneLevelBelowTheParent) {
  // Each level adds two digits and the new code is one above the highest direct child. For
  // example, with 0500 and 0503 under 05 the next is 0504, not the free 0501; 0509 is followed by
  // 0510; 050012 is a grandchild and does not count, so 0501 follows 0500.
  const AllocationCase cases[] = {
      {"first top-level class", {}, "", "00"},
      {"next top-level class", {"00"}, "", "01"},
      {"first subclass", {"05"}, "05", "0500"},
      {"after the highest sibling, gaps stay", {"05", "0500", "0503"}, "05", "0504"},
      {"09 is followed by 10", {"09"}, "", "10"},
      {"two-digit suffix carries", {"05", "0509"}, "05", "0510"},
      {"grandchildren do not count", {"05", "0500", "050012"}, "05", "0501"},
      {"another branch does not count", {"01", "0105", "05"}, "01", "0106"},
      {"third level", {"03", "0301", "030104"}, "0301", "030105"},
  };
  for (const AllocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty table so codes from the previous case do not count as
    // siblings.
    Database->Execute(QStringLiteral("delete from materialclass"));
    insertClasses(QStringLiteral("materialclass"), c.existing);
    // Reopened so the set sees the rows inserted directly.
    set->OpenAll();
    EXPECT_EQ(addClass(*set, c.parent, QStringLiteral("新类")), c.expected);
    EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
    // The note stays empty because addClass sets only the name.
    EXPECT_EQ(storedRow(QStringLiteral("materialclass"), c.expected), (QStringList{"新类", ""}));
  }
}

TEST_P(ClassSetTest, ReusesACodeOnlyAboveTheHighestRemainingSibling) {
  insertClasses(QStringLiteral("materialclass"), {"05", "0500", "0503"});
  set->OpenAll();
  EXPECT_EQ(addClass(*set, "05", "甲"), "0504");
  // addClass leaves the new class current, so the delete removes 0504 and its subtree, which holds
  // nothing else.
  ASSERT_TRUE(set->DeleteSubtree());
  // The highest remaining sibling is 0503 again, so 0504 is handed out a second time.
  EXPECT_EQ(addClass(*set, "05", "乙"), "0504");
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")), (QStringList{"05", "0500", "0503", "0504"}));
}

// Codes are listed in insert order; the expected parent positions are in code order.
struct FatherIdxCase {
  const char* name;
  QStringList codes;
  QList<int> fatherIdx;
};

TEST_P(ClassSetTest, LoadComputesTheParentPositionInCodeOrder) {
  // The value is the 1-based position of the parent in code order, 0 for a top-level class.
  // Sorted, the third case is 00, 01, 0100, 010000, 0101, 02: 0100's parent 01 is second, giving
  // 2; 010000's parent 0100 is third, giving 3.
  const FatherIdxCase cases[] = {
      {"one top-level class", {"00"}, {0}},
      {"two children under 00", {"01", "0001", "00", "0000"}, {0, 1, 1, 0}},
      {"three levels", {"00", "01", "0100", "010000", "0101", "02"}, {0, 0, 2, 3, 2, 0}},
      {"parent after a deep sibling", {"03", "0300", "030099", "0301", "030100"}, {0, 1, 2, 1, 4}},
  };
  for (const FatherIdxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Database->Execute(QStringLiteral("delete from materialclass"));
    insertClasses(QStringLiteral("materialclass"), c.codes);
    set->OpenAll();
    QList<int> got;
    TDataSet* q = set->Query();
    // The rows come in code order, not insert order: the second case inserts 01 first, yet its
    // first value belongs to 00.
    for (q->First(); !q->Eof(); q->Next()) got << set->FatherIdxFld->AsInteger();
    EXPECT_EQ(got, c.fatherIdx);
  }
}

TEST_P(ClassSetTest, RenameKeepsCodeAndNote) {
  insertClasses(QStringLiteral("materialclass"), {"03", "0301"});
  set->OpenAll();
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Code"), QStringLiteral("0301")));
  set->Query()->Edit();
  set->NameFld->SetAsString(QStringLiteral("钢材"));
  // SaveClass on an edited record writes only the name; the code and the note stay.
  set->SaveClass();
  EXPECT_EQ(set->CodeFld->AsString(), "0301");
  EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
  EXPECT_EQ(storedRow(QStringLiteral("materialclass"), "0301"), (QStringList{"钢材", "备注0301"}));
  // The parent row is left alone.
  EXPECT_EQ(storedRow(QStringLiteral("materialclass"), "03"), (QStringList{"类03", "备注03"}));

  // Outside insert and edit there is nothing to write.
  set->SaveClass();
  // The table still holds exactly the two codes.
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")), (QStringList{"03", "0301"}));
}

// The operator's mistake (EInputError), not a fault of the program.
TEST_P(ClassSetTest, RefusesAnEmptyNameBeforeWriting) {
  insertClasses(QStringLiteral("materialclass"), {"03"});
  // A name of blanks only is treated the same as no name.
  for (const QString& name : {QString(), QStringLiteral("   ")}) {
    set->OpenAll();
    set->ParentCode = QStringLiteral("03");
    set->Query()->Append();
    set->NameFld->SetAsString(name);
    EXPECT_THROW(set->SaveClass(), EInputError);
    // After the throw the appended record is cancelled, so the set holds only 03 again.
    EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
    EXPECT_EQ(set->Query()->RecordCount(), 1);

    ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Code"), QStringLiteral("03")));
    set->Query()->Edit();
    set->NameFld->SetAsString(name);
    // Editing an existing class to an empty name is refused the same way.
    EXPECT_THROW(set->SaveClass(), EInputError);
    EXPECT_EQ(set->NameFld->AsString(), "类03");  // the local record was cancelled
  }
  // Neither the refused insert nor the refused edit reached the database.
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")), QStringList{"03"});
  EXPECT_EQ(storedRow(QStringLiteral("materialclass"), "03"), (QStringList{"类03", "备注03"}));
}

// Both levels are full here: 05 has its 100 subclasses 0500 to 0599, and the top level has 00 to
// 99.
TEST_P(ClassSetTest, RefusesTheHundredAndFirstSubclass) {
  QStringList codes{"05"};
  QStringList top;
  for (int i = 0; i < 100; ++i) {
    codes << QStringLiteral("05%1").arg(i, 2, 10, QLatin1Char('0'));
    top << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
  }
  // 05 is already among the codes, so adding it again would insert it twice.
  top.removeOne(QStringLiteral("05"));
  insertClasses(QStringLiteral("materialclass"), codes + top);
  set->OpenAll();
  const int before = set->Query()->RecordCount();
  // The subclass level and the top level are each tried; each refusal names the limit of 100.
  for (const QString& parent : {QStringLiteral("05"), QString()}) {
    SCOPED_TRACE(parent.toStdString());
    try {
      addClass(*set, parent, QStringLiteral("多余"));
      ADD_FAILURE() << "no error";
    } catch (const EError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("100"))) << e.what();
    }
    EXPECT_EQ(set->Query()->State(), TDataSetState::Browse);
    // The refused record is dropped from the set as well as from the database.
    EXPECT_EQ(set->Query()->RecordCount(), before);
  }
  // 200 rows: 05, its 100 subclasses and the other 99 top-level codes.
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")).size(), 200);
}

// A sibling code whose suffix is not two digits cannot be counted; the error names that code and
// nothing is written.
TEST_P(ClassSetTest, ReportsACodeWithOtherCharactersThanDigits) {
  insertClasses(QStringLiteral("materialclass"), {"05", "05ab"});
  set->OpenAll();
  try {
    addClass(*set, "05", "新类");
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("05ab"))) << e.what();
  }
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")), (QStringList{"05", "05ab"}));
}

TEST_P(ClassSetTest, DeletesTheWholeSubtreeAndNothingElse) {
  insertClasses(QStringLiteral("materialclass"), {"01", "0105", "05", "0500", "050012", "0501", "06"});
  set->OpenAll();
  ASSERT_TRUE(set->Query()->Locate(QStringLiteral("Code"), QStringLiteral("05")));

  // Cancel at the confirmation gives false and deletes nothing.
  prompter.answers.enqueue(Prompter::Cancel);
  EXPECT_FALSE(set->DeleteSubtree());
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")).size(), 7);

  // Two prompts in all, one per call; the second has no answer queued and the deletion goes ahead.
  EXPECT_TRUE(set->DeleteSubtree());
  EXPECT_EQ(prompter.shown.size(), 2);
  EXPECT_TRUE(prompter.shown.last().text.contains(QStringLiteral("类05")));  // asked by name
  // 05, 0500, 050012 and 0501 go; 0105 only contains the digits 05 and stays.
  EXPECT_EQ(storedCodes(QStringLiteral("materialclass")), (QStringList{"01", "0105", "06"}));
  EXPECT_FALSE(set->Query()->Locate(QStringLiteral("Code"), QStringLiteral("05")));
}

// The member row is filed under 050012. Deleting that class, or its ancestor 05, throws EError and
// leaves all four codes stored.
TEST_P(ClassSetTest, DeleteIsRefusedWhileMembersReferToTheSubtree) {
  struct Case {
    const char* memberTable;
    std::function<TClassSet*()> make;
    const char* classTable;
  };
  const Case cases[] = {
      {"materials", [] { return new TMaterialclassSet; }, "materialclass"},
      {"products", [] { return new TProductclassSet; }, "productclass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memberTable);
    const QString classTable = QLatin1String(c.classTable);
    const QStringList codes{"05", "0500", "050012", "06"};
    insertClasses(classTable, codes);
    Database->Execute(QStringLiteral("insert into %1(Id,ClassId,Code,Name) values(1,'050012','M1','成员')")
                          .arg(QLatin1String(c.memberTable)));
    // Each case owns its set, over its own class table, so the first case's rows do not interfere
    // with the second.
    std::unique_ptr<TClassSet> classes(c.make());
    classes->OpenAll();
    for (const QString& code : {QStringLiteral("05"), QStringLiteral("050012")}) {
      ASSERT_TRUE(classes->Query()->Locate(QStringLiteral("Code"), code));
      EXPECT_THROW(classes->DeleteSubtree(), EError);
      EXPECT_EQ(storedCodes(classTable), codes);
    }
    // Another branch goes.
    ASSERT_TRUE(classes->Query()->Locate(QStringLiteral("Code"), QStringLiteral("06")));
    // 06 has no members, so its branch can be deleted.
    EXPECT_TRUE(classes->DeleteSubtree());
    EXPECT_EQ(storedCodes(classTable), (QStringList{"05", "0500", "050012"}));
  }
}

INSTANTIATE_DB_TEST(ClassSetTest);

}  // namespace
