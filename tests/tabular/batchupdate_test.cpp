// The batch update's walk: every chosen record changed and handed to the batch procedure as the
// current record, the others left alone, even when the change re-sorts the set; where the
// cursor ends; a value the field cannot take.
#include <gtest/gtest.h>

#include "data/errors.h"
#include "tabular/batchupdate.h"

namespace {

class BatchUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.AddField(TFieldType::String, "Code");
    ds.AddField(TFieldType::Integer, "Qty");
    ds.CreateDataSet();
    for (int i = 1; i <= 5; ++i) {
      ds.Append();
      ds.FieldByName("Code")->SetValue(QStringLiteral("C%1").arg(i));
      ds.FieldByName("Qty")->SetValue(i * 10);
      ds.Post();
    }
    ds.SetSort(QStringLiteral("Qty"));  // changing Qty moves the rows
  }
  TBookmark bookmarkOf(const QString& code) {
    for (int r = 0; r < ds.RecordCount(); ++r)
      if (ds.DisplayTextAt(r, 0) == code) return ds.BookmarkAt(r);
    return -1;
  }
  QStringList rowsAsText() const {
    QStringList out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.DisplayTextAt(r, 0) + u'=' + ds.DisplayTextAt(r, 1);
    return out;
  }

  TDataSet ds;
  QStringList saved;  // the current record's code at each call of the batch procedure
  std::function<void()> save = [this] {
    EXPECT_EQ(ds.State(), TDataSetState::Browse);  // posted before it is saved
    saved << ds.FieldByName("Code")->AsString() + u'=' + ds.FieldByName("Qty")->AsString();
  };
};

TEST_F(BatchUpdateTest, EveryChosenRecordIsPostedAndSavedTheOthersStay) {
  ds.SetRecNo(3);  // C3
  const QList<TBookmark> chosen{bookmarkOf("C1"), bookmarkOf("C2"), bookmarkOf("C4")};
  BatchUpdateRecords(ds, QStringLiteral("Qty"), QStringLiteral("99"), chosen, save, true);
  EXPECT_EQ(saved, (QStringList{"C1=99", "C2=99", "C4=99"}));
  EXPECT_EQ(rowsAsText(), (QStringList{"C3=30", "C5=50", "C1=99", "C2=99", "C4=99"}));
  EXPECT_EQ(ds.FieldByName("Code")->AsString(), QStringLiteral("C3"));  // back where it was
  EXPECT_FALSE(ds.ControlsDisabled());
}

TEST_F(BatchUpdateTest, SecondGridKindStaysOnTheLastRecordHandled) {
  ds.First();
  BatchUpdateRecords(ds, QStringLiteral("Qty"), QStringLiteral("1"), {bookmarkOf("C5"), bookmarkOf("C4")}, save, false);
  EXPECT_EQ(saved, (QStringList{"C5=1", "C4=1"}));
  EXPECT_EQ(ds.FieldByName("Code")->AsString(), QStringLiteral("C4"));
}

TEST_F(BatchUpdateTest, EmptyTextClearsTheField) {
  BatchUpdateRecords(ds, QStringLiteral("Qty"), QString(), {bookmarkOf("C2")}, save, true);
  EXPECT_EQ(saved, QStringList{"C2="});
}

TEST_F(BatchUpdateTest, AValueTheFieldCannotTakeStopsAtThatRecord) {
  int calls = 0;
  ds.SetSort(QString());
  // A number field refuses a text at the first record: nothing saved, its edit cancelled.
  EXPECT_THROW(BatchUpdateRecords(ds, QStringLiteral("Qty"), QStringLiteral("abc"), {bookmarkOf("C1"), bookmarkOf("C2")},
                                  [&] { ++calls; }, true),
               EError);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_FALSE(ds.ControlsDisabled());
  EXPECT_EQ(rowsAsText().first(), QStringLiteral("C1=10"));

  // A batch procedure that fails: the rows handled before keep their values, the error passes on.
  int n = 0;
  const auto failSecond = [&] {
    if (++n == 2) throw EError(QStringLiteral("写入失败"));
  };
  EXPECT_THROW(BatchUpdateRecords(ds, QStringLiteral("Code"), QStringLiteral("X"),
                                  {bookmarkOf("C1"), bookmarkOf("C2"), bookmarkOf("C3")}, failSecond, true),
               EError);
  EXPECT_EQ(rowsAsText().mid(0, 3), (QStringList{"X=10", "X=20", "C3=30"}));
}

TEST_F(BatchUpdateTest, UnknownFieldRaises) {
  EXPECT_THROW(BatchUpdateRecords(ds, QStringLiteral("Nope"), QStringLiteral("1"), {}, save, true), EError);
}

}  // namespace
