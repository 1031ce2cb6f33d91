// The sort dialog's lists: which fields are offered, how sort texts are read (also those made by
// title clicks) and written back, stepping directions and moving priorities.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "tabular/sortchoice.h"

namespace {

class SortChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ds.AddField(TFieldType::String, "Code", QStringLiteral("编码"));
    ds.AddField(TFieldType::WideString, "Name", QStringLiteral("名称"), false);
    ds.AddField(TFieldType::Integer, "Qty", QStringLiteral("数量"));
    ds.AddField(TFieldType::Memo, "Notes", QStringLiteral("备注"));
    ds.AddField(TFieldType::Blob, "Pic", QStringLiteral("图片"));
    ds.AddField(TFieldType::Float, "Total", QStringLiteral("合计"), true, -1, TFieldKind::Calculated);
    ds.AddField(TFieldType::DateTime, "Unit Date", QStringLiteral("日期"));
    choice.FillFields(ds, true);
  }
  QStringList names() const {
    QStringList out;
    for (int i = 0; i < choice.Count(); ++i) out << choice.At(i).Name;
    return out;
  }

  TDataSet ds;
  TSortChoice choice;
};

TEST_F(SortChoiceTest, OffersDataFieldsThatAreNotMemoOrBlob) {
  EXPECT_EQ(names(), (QStringList{"Code", "Name", "Qty", "Unit Date"}));
  EXPECT_EQ(choice.SortString(), QString());  // nothing sorted at first
  choice.FillFields(ds, false);
  EXPECT_EQ(names(), (QStringList{"Code", "Qty", "Unit Date"}));
}

TEST_F(SortChoiceTest, ReadsSortTextsAndWritesThemBack) {
  struct Case {
    const char* text;
    QStringList order;
    const char* sortString;
    const char* labels;
  };
  const Case cases[] = {
      {"", {"Code", "Name", "Qty", "Unit Date"}, "", ""},
      {"Qty DESC,Code ASC", {"Qty", "Code", "Name", "Unit Date"}, "Qty DESC,Code ASC", "数量 降序,编码 升序"},
      // made by title clicks: ascending columns carry no direction word
      {"Name DESC , Code", {"Name", "Code", "Qty", "Unit Date"}, "Name DESC,Code ASC", "名称 降序,编码 升序"},
      {"Qty DESC ", {"Qty", "Code", "Name", "Unit Date"}, "Qty DESC", "数量 降序"},
      {"qty desc", {"Qty", "Code", "Name", "Unit Date"}, "Qty DESC", "数量 降序"},
      // the key fields of a lookup column, and a name with a blank
      {"Code;Qty DESC", {"Code", "Qty", "Name", "Unit Date"}, "Code DESC,Qty DESC", "编码 降序,数量 降序"},
      {"\"Unit Date\" DESC,[Name]", {"Unit Date", "Name", "Code", "Qty"}, "\"Unit Date\" DESC,Name ASC",
       "日期 降序,名称 升序"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    choice.SetSortString(QString::fromUtf8(c.text));
    EXPECT_EQ(names(), c.order);
    EXPECT_EQ(choice.SortString(), QString::fromUtf8(c.sortString));
    EXPECT_EQ(choice.SortLabels(), QString::fromUtf8(c.labels));
  }
}

// The text the dialog writes is what the dataset sorts by: the later date first, and on the same
// date the names ascending; the direction stepped back to none drops the name from the order.
TEST_F(SortChoiceTest, WrittenTextsSortTheDataSet) {
  ds.CreateDataSet();
  const struct {
    const char* code;
    const char* name;
    int day;
  } rows[] = {{"A", "乙", 1}, {"B", "甲", 2}, {"C", "丙", 1}, {"D", "甲", 1}, {"E", "乙", 2}};
  for (const auto& r : rows) {
    ds.Append();
    ds.FieldByName(QStringLiteral("Code"))->SetAsString(QLatin1String(r.code));
    ds.FieldByName(QStringLiteral("Name"))->SetAsString(QString::fromUtf8(r.name));
    ds.FieldByName(QStringLiteral("Unit Date"))->SetAsDateTime(QDateTime(QDate(2026, 1, r.day), QTime(8, 0)));
    ds.Post();
  }
  const auto codes = [&] {
    QString out;
    for (ds.First(); !ds.Eof(); ds.Next()) out += ds.FieldByName(QStringLiteral("Code"))->AsString();
    return out;
  };
  // Names compare by their code points: 丙 (U+4E19) < 乙 (U+4E59) < 甲 (U+7532).
  choice.SetSortString(QStringLiteral("\"Unit Date\" DESC,Name"));
  ds.SetSort(choice.SortString());
  EXPECT_EQ(codes(), QStringLiteral("EBCAD"));

  choice.SetSortString(QStringLiteral("Name DESC,Code DESC"));
  ds.SetSort(choice.SortString());
  EXPECT_EQ(codes(), QStringLiteral("DBEAC"));
}

TEST_F(SortChoiceTest, UnplaceableTextsRaiseAndLeaveTheListAlone) {
  choice.SetSortString(QStringLiteral("Qty DESC"));
  for (const char* text : {"Notes ASC", "Nothing", "Code UP", "\"Code"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(choice.SetSortString(QString::fromUtf8(text)), EError);
    EXPECT_EQ(choice.SortString(), QStringLiteral("Qty DESC"));
  }
}

TEST_F(SortChoiceTest, MovingAndSteppingChangeTheText) {
  choice.SetSortString(QStringLiteral("Code DESC,Qty ASC"));
  EXPECT_EQ(choice.At(0).Direction, QStringLiteral("DESC"));
  choice.MoveRow(1, 0);
  EXPECT_EQ(choice.SortString(), QStringLiteral("Qty ASC,Code DESC"));

  const int name = choice.IndexOf(QStringLiteral("name"));
  const char* steps[] = {"ASC", "DESC", ""};
  for (const char* expected : steps) {
    choice.StepDirection(name);
    EXPECT_EQ(choice.At(name).Direction, QLatin1String(expected));
  }
  EXPECT_EQ(choice.SortString(), QStringLiteral("Qty ASC,Code DESC"));  // back to unsorted, gone from the text
  choice.MoveRow(0, 9);                                                  // out of range: nothing
  EXPECT_EQ(choice.SortString(), QStringLiteral("Qty ASC,Code DESC"));
}

}  // namespace
