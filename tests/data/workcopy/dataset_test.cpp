// TDataSet and TField: the in-memory working copy (fields, loading, navigation, editing,
// sorting, Locate, calculated and lookup fields, signals). Pure in-memory, no database.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <cmath>

#include "data/workcopy/dataset.h"
#include "data/errors.h"

namespace {

// Records the dataset's signals as short words, in order.
struct SignalLog {
  explicit SignalLog(TDataSet& ds) {
    QObject::connect(&ds, &TDataSet::StateChanged, [this] { events << "state"; });
    QObject::connect(&ds, &TDataSet::DataReset, [this] { events << "reset"; });
    QObject::connect(&ds, &TDataSet::CurrentChanged, [this] { events << "current"; });
    QObject::connect(&ds, &TDataSet::RowChanged, [this](int r) { events << QString("changed:%1").arg(r); });
    QObject::connect(&ds, &TDataSet::RowsInserted, [this](int a, int b) { events << QString("inserted:%1-%2").arg(a).arg(b); });
    QObject::connect(&ds, &TDataSet::RowsRemoved, [this](int a, int b) { events << QString("removed:%1-%2").arg(a).arg(b); });
    QObject::connect(&ds, &TDataSet::FieldChanged, [this](TField* f) { events << "field:" + f->FieldName(); });
    QObject::connect(&ds, &TDataSet::UpdateRecordRequested, [this] { events << "update"; });
  }
  QStringList events;
};

QString messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EError& e) {
    return e.Message();
  }
  return QString();
}

// A small materials list: Id, Code (size 10), Name, Price, BizDate, DeleId.
class DataSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    id = ds.AddField(TFieldType::Integer, "Id");
    code = ds.AddField(TFieldType::WideString, "Code", "货号", true, 10);
    name = ds.AddField(TFieldType::WideString, "Name", "品名", true, 50);
    price = ds.AddField(TFieldType::Float, "Price");
    bizDate = ds.AddField(TFieldType::DateTime, "BizDate");
    deleId = ds.AddField(TFieldType::Integer, "DeleId", QString(), false);
    ds.CreateDataSet();
  }

  void add(int idValue, const QVariant& codeValue, const QVariant& nameValue = QVariant(),
           const QVariant& priceValue = QVariant()) {
    ds.Append();
    id->SetValue(idValue);
    code->SetValue(codeValue);
    name->SetValue(nameValue);
    price->SetValue(priceValue);
    deleId->SetValue(idValue);
    ds.Post();
  }

  void addRows(int n) {
    for (int i = 1; i <= n; ++i) add(i, QString("M%1").arg(i, 3, 10, QChar('0')), QString("品名%1").arg(i));
  }

  // Ids of the visible rows, in order.
  QList<int> ids() const {
    QList<int> out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.ValueAt(r, id->Index()).toInt();
    return out;
  }

  TDataSet ds;
  TField *id, *code, *name, *price, *bizDate, *deleId;
};

// ---------------------------------------------------------------- fields

TEST_F(DataSetTest, FieldsAreFoundIgnoringCaseAndDefinedOnlyWhileInactive) {
  EXPECT_EQ(ds.FindField("CODE"), code);
  EXPECT_EQ(ds.FindField("nope"), nullptr);
  EXPECT_EQ(ds.FieldByName("bizdate"), bizDate);
  EXPECT_EQ(messageOf([&] { ds.FieldByName("Foo"); }), QString("找不到字段 'Foo'."));
  EXPECT_EQ(code->Index(), 1);
  EXPECT_EQ(code->DisplayLabel(), "货号");
  EXPECT_EQ(id->DisplayLabel(), "Id");  // empty label shows the name
  EXPECT_FALSE(deleId->Visible());

  EXPECT_THROW(ds.AddField(TFieldType::Integer, "Extra"), EError);
  EXPECT_THROW(ds.ClearFields(), EError);
  ds.Close();
  EXPECT_THROW(ds.AddField(TFieldType::Integer, "code"), EError);  // duplicate name
  EXPECT_NE(ds.AddField(TFieldType::Integer, "Extra"), nullptr);
  EXPECT_EQ(ds.FieldCount(), 7);
}

TEST_F(DataSetTest, SizesAndDisplayWidthsFollowTheType) {
  TDataSet other;
  TField* s = other.AddField(TFieldType::WideString, "S");  // size left to the type: 20
  TField* memo = other.AddField(TFieldType::Memo, "M");
  EXPECT_EQ(s->Size(), 20);
  EXPECT_EQ(memo->Size(), 0);
  EXPECT_EQ(code->DisplayWidth(), 10 * 7 + 8);
  EXPECT_EQ(name->DisplayWidth(), 40 * 7 + 8);  // long texts are capped
  EXPECT_EQ(id->DisplayWidth(), 64);
  EXPECT_EQ(price->DisplayWidth(), 80);
  EXPECT_EQ(bizDate->DisplayWidth(), 88);
  price->SetDisplayWidth(120);
  EXPECT_EQ(price->DisplayWidth(), 120);
  EXPECT_TRUE(code->CanModify());
  code->SetReadOnly(true);
  EXPECT_FALSE(code->CanModify());
}

// ---------------------------------------------------------------- open, close, inactive

TEST(DataSetInactive, ReadsNothingAndRefusesChanges) {
  TDataSet ds;
  TField* f = ds.AddField(TFieldType::Integer, "Id");
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(f->Value().isNull());
  EXPECT_FALSE(ds.ValueAt(0, 0).isValid());
  EXPECT_THROW(ds.First(), EError);
  EXPECT_THROW(ds.Append(), EError);
  EXPECT_THROW(f->SetValue(1), EError);
}

TEST_F(DataSetTest, CloseDropsRowsAndKeepsFields) {
  addRows(2);
  SignalLog log(ds);
  ds.Close();
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.FieldCount(), 6);
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_TRUE(log.events.contains("state"));
  EXPECT_TRUE(log.events.contains("reset"));
  ds.CreateDataSet();
  EXPECT_TRUE(ds.IsEmpty());
}

// ---------------------------------------------------------------- navigation

TEST_F(DataSetTest, EmptySetIsAtBofAndEof) {
  ds.First();
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.GetBookmark(), -1);
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.MoveBy(3), 0);
  EXPECT_TRUE(id->Value().isNull());
  EXPECT_EQ(messageOf([&] { ds.Edit(); }), QString("数据集为空, 不能编辑."));
  EXPECT_THROW(ds.Delete(), EError);
}

TEST_F(DataSetTest, NavigationSetsBofEofAndRecNo) {
  addRows(3);
  ds.First();
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Next();
  EXPECT_FALSE(ds.Bof());
  EXPECT_EQ(id->AsInteger(), 2);
  ds.Next();
  EXPECT_FALSE(ds.Eof());
  ds.Next();  // already on the last row
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Prior();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Prior();
  ds.Prior();  // already on the first row
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(id->AsInteger(), 3);

  ds.First();
  EXPECT_EQ(ds.MoveBy(5), 2);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.MoveBy(-1), -1);
  EXPECT_EQ(ds.MoveBy(-10), -1);
  EXPECT_TRUE(ds.Bof());
  ds.SetRecNo(2);
  EXPECT_EQ(id->AsInteger(), 2);
  ds.SetRecNo(99);
  EXPECT_EQ(ds.RecNo(), 3);

  QList<int> walked;
  for (ds.First(); !ds.Eof(); ds.Next()) walked << id->AsInteger();
  EXPECT_EQ(walked, (QList<int>{1, 2, 3}));
}

TEST_F(DataSetTest, BookmarksSurviveSortingAndDieWithTheirRow) {
  addRows(3);
  ds.SetRecNo(2);
  const TBookmark b = ds.GetBookmark();
  ds.SetSort("Id DESC");
  EXPECT_EQ(ds.RowOfBookmark(b), 1);
  ds.First();
  ds.GotoBookmark(b);
  EXPECT_EQ(id->AsInteger(), 2);
  EXPECT_EQ(ds.BookmarkAt(ds.RecNo() - 1), b);
  EXPECT_EQ(ds.BookmarkAt(7), -1);
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(b));
  EXPECT_EQ(ds.RowOfBookmark(b), -1);
  EXPECT_EQ(messageOf([&] { ds.GotoBookmark(b); }), QString("找不到记录."));
  EXPECT_THROW(ds.GotoBookmark(12345), EError);
}

// ---------------------------------------------------------------- editing

TEST_F(DataSetTest, EditWorksOnABufferUntilPost) {
  addRows(2);
  ds.First();
  EXPECT_EQ(messageOf([&] { name->SetValue("x"); }).left(9), QString("数据集不在编辑状态"));
  ds.Edit();
  EXPECT_EQ(ds.State(), TDataSetState::Edit);
  EXPECT_FALSE(ds.Modified());
  name->SetValue("新名称");
  EXPECT_TRUE(ds.Modified());
  EXPECT_EQ(name->AsString(), "新名称");
  EXPECT_EQ(ds.ValueAt(0, name->Index()).toString(), "新名称");  // grids show the pending text
  ds.Cancel();
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_EQ(name->AsString(), "品名1");

  ds.Edit();
  name->SetValue("已保存");
  ds.Post();
  EXPECT_EQ(name->AsString(), "已保存");
  EXPECT_FALSE(ds.Modified());
}

TEST_F(DataSetTest, TextsLongerThanTheirSizeAreKeptWhole) {
  add(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(code->AsString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ds.Edit();
  code->SetValue("AB");  // shorter: written over the old text
  ds.Post();
  EXPECT_EQ(code->AsString(), "AB");
  ds.Edit();
  code->SetValue("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // longer: stored anew
  ds.Post();
  EXPECT_EQ(code->AsString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  ds.Edit();
  code->SetValue("");
  ds.Post();
  EXPECT_FALSE(code->IsNull());  // empty text is not null
  ds.Edit();
  code->Clear();
  ds.Post();
  EXPECT_TRUE(code->IsNull());
}

TEST_F(DataSetTest, AppendGoesToTheEndAndInsertBeforeTheCurrentRow) {
  addRows(3);
  ds.SetRecNo(2);
  ds.Insert();
  EXPECT_EQ(ds.State(), TDataSetState::Insert);
  EXPECT_EQ(ds.GetBookmark(), -1);
  EXPECT_TRUE(id->Value().isNull());
  id->SetValue(9);
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{1, 9, 2, 3}));
  EXPECT_EQ(ds.RecNo(), 2);

  // Many inserts at one place use up the gaps between the insertion numbers.
  for (int i = 100; i < 130; ++i) {
    ds.Insert();
    id->SetValue(i);
    ds.Post();
  }
  QList<int> expected{1};
  for (int i = 129; i >= 100; --i) expected << i;
  expected << 9 << 2 << 3;
  EXPECT_EQ(ids(), expected);

  ds.First();
  ds.Append();
  id->SetValue(50);
  ds.Post();
  EXPECT_EQ(ids().last(), 50);
  EXPECT_EQ(ds.RecNo(), ds.RecordCount());
}

TEST_F(DataSetTest, CancelAndDeleteOfAPendingRowStoreNothing) {
  addRows(2);
  ds.Append();
  id->SetValue(7);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.Append();
  id->SetValue(8);
  ds.Delete();  // a pending insert is cancelled
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

TEST_F(DataSetTest, DeleteMovesToTheNextRowOrThePreviousWhenLast) {
  addRows(3);
  ds.SetRecNo(2);
  ds.Delete();
  EXPECT_EQ(id->AsInteger(), 3);
  ds.Delete();
  EXPECT_EQ(id->AsInteger(), 1);
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof() && ds.Eof());
  EXPECT_EQ(messageOf([&] { ds.Delete(); }), QString("数据集为空, 不能删除记录."));
}

TEST_F(DataSetTest, NavigationPostsAPendingEditAndDropsAnUntouchedNewRow) {
  addRows(2);
  ds.First();
  ds.Edit();
  name->SetValue("改");
  ds.Next();
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_EQ(ds.ValueAt(0, name->Index()).toString(), "改");

  ds.Append();
  ds.First();  // nothing was set: the new row is dropped
  EXPECT_EQ(ds.RecordCount(), 2);
}

// ---------------------------------------------------------------- conversions

struct ConversionCase {
  TFieldType type;
  QVariant input;
  QVariant expected;  // invalid: EError expected
};

TEST(DataSetConversion, SetValueConvertsOrRaisesAndLeavesTheField) {
  const QDateTime at1530(QDate(2007, 11, 13), QTime(15, 30));
  const ConversionCase cases[] = {
      {TFieldType::Integer, "12", 12},
      {TFieldType::Integer, " 12 ", 12},
      {TFieldType::Integer, "-7", -7},
      {TFieldType::Integer, 2.5, 2},  // halves go to the even neighbour
      {TFieldType::Integer, 3.5, 4},
      {TFieldType::Integer, true, 1},
      {TFieldType::Integer, "", QVariant()},
      {TFieldType::Integer, "abc", QVariant()},
      {TFieldType::Integer, "2.5", QVariant()},
      {TFieldType::Float, "1.25", 1.25},
      {TFieldType::Float, 7, 7.0},
      {TFieldType::Float, "", QVariant()},
      {TFieldType::Float, "12abc", QVariant()},
      {TFieldType::Float, "nan", QVariant()},
      {TFieldType::DateTime, "2007-11-13", QDateTime(QDate(2007, 11, 13), QTime(0, 0))},
      {TFieldType::DateTime, "2007-11-13 15:30:00", at1530},
      {TFieldType::DateTime, "2007-11-13T15:30", at1530},
      {TFieldType::DateTime, "2007/11/13 15:30:00.250", at1530.addMSecs(250)},
      {TFieldType::DateTime, QDate(2007, 11, 13), QDateTime(QDate(2007, 11, 13), QTime(0, 0))},
      {TFieldType::DateTime, "13.11.2007", QVariant()},
      {TFieldType::DateTime, "2007-02-30", QVariant()},
      {TFieldType::DateTime, 5, QVariant()},
      {TFieldType::Boolean, "true", true},
      {TFieldType::Boolean, "0", false},
      {TFieldType::Boolean, 2, true},
      {TFieldType::Boolean, "perhaps", QVariant()},
      {TFieldType::WideString, 12, "12"},
      {TFieldType::WideString, 1.5, "1.5"},
      {TFieldType::WideString, true, "True"},
      {TFieldType::WideString, QByteArray("字节"), "字节"},
      {TFieldType::Blob, QString("文本"), QByteArray("文本")},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(QString("%1 <- %2").arg(int(c.type)).arg(c.input.toString()).toStdString());
    TDataSet ds;
    TField* f = ds.AddField(c.type, "Qty", "数量");
    ds.CreateDataSet();
    ds.Append();
    const bool emptyText = c.input.typeId() == QMetaType::QString && c.input.toString().isEmpty();
    if (!c.expected.isValid() && !emptyText) {
      // A value that does not fit is the operator's mistake, told by the caption the operator sees.
      QString message;
      try {
        f->SetValue(c.input);
      } catch (const EInputError& e) {
        message = e.Message();
      }
      EXPECT_TRUE(message.startsWith("数量: '")) << message.toStdString();
      EXPECT_FALSE(message.contains("Qty")) << message.toStdString();
      EXPECT_TRUE(f->IsNull());
      EXPECT_FALSE(ds.Modified());
    } else {
      f->SetValue(c.input);
      EXPECT_EQ(f->Value(), c.expected);
    }
  }
}

TEST(DataSetConversion, TypedReadersConvertAndTreatNullAsEmpty) {
  TDataSet ds;
  TField* text = ds.AddField(TFieldType::WideString, "T");
  TField* num = ds.AddField(TFieldType::Float, "F");
  TField* date = ds.AddField(TFieldType::DateTime, "D");
  ds.CreateDataSet();
  ds.Append();
  EXPECT_EQ(num->AsInteger(), 0);
  EXPECT_EQ(num->AsFloat(), 0.0);
  EXPECT_EQ(text->AsString(), "");
  EXPECT_FALSE(date->AsDateTime().isValid());
  EXPECT_FALSE(text->AsBoolean());
  text->SetValue("42");
  num->SetValue(2.5);
  EXPECT_EQ(text->AsInteger(), 42);
  EXPECT_EQ(num->AsInteger(), 2);
  EXPECT_EQ(num->AsString(), "2.5");
  text->SetValue("x");
  EXPECT_THROW(text->AsInteger(), EError);
  // Without a caption the field is named by its name.
  EXPECT_EQ(messageOf([&] { text->AsFloat(); }), QString("T: 'x' 不是有效的数值."));
  text->SetDisplayLabel("说明");
  EXPECT_EQ(messageOf([&] { text->AsDateTime(); }), QString("说明: 'x' 不是有效的日期."));
}

TEST(DataSetDisplay, DisplayTextFormatsByType) {
  EXPECT_EQ(TField::FormatValue(TFieldType::DateTime, QDateTime(QDate(2007, 11, 13), QTime(0, 0))), "2007-11-13");
  EXPECT_EQ(TField::FormatValue(TFieldType::DateTime, QDateTime(QDate(2007, 11, 13), QTime(15, 30, 5))),
            "2007-11-13 15:30:05");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 12.5), "12.5");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 3.0), "3");
  // Fifteen significant digits: the binary rest of sums does not show.
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 0.1 + 0.2), "0.3");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 1257.3 + 1e-12 - 1e-12 + 0.0000000000002), "1257.3");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 1234567.891), "1234567.891");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 0.00001), "1e-05");
  EXPECT_EQ(TField::FormatValue(TFieldType::Float, 1e20), "1e+20");
  EXPECT_EQ(TField::FormatValue(TFieldType::Integer, 42), "42");
  EXPECT_EQ(TField::FormatValue(TFieldType::Boolean, true), "True");
  EXPECT_EQ(TField::FormatValue(TFieldType::Boolean, false), "False");
  EXPECT_EQ(TField::FormatValue(TFieldType::WideString, QVariant()), "");
  EXPECT_EQ(TField::FormatValue(TFieldType::Blob, QByteArray("x")), "(BLOB)");
}

TEST(DataSetDisplay, DisplayFormatFixesOrLimitsTheDecimals) {
  const struct {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {12.5, "0.00", "12.50"},          {-3.14159, "0.00", "-3.14"},
      {72.4 - 80, "0.######", "-7.6"},  {20, "0.######", "20"},
      {0.1234567, "0.######", "0.123457"}, {1.5, "0.00##", "1.50"},
      {1.23456, "0.00##", "1.2346"},    {-0.0000001, "0.######", "0"},
      {7, "0", "7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TField::FormatValue(TFieldType::Float, c.value, QString::fromLatin1(c.format)), c.text)
        << c.value << " " << c.format;
}

TEST(DataSetQuote, QuoteFilterTextDoublesQuotes) {
  EXPECT_EQ(QuoteFilterText("O'Brien"), "'O''Brien'");
  EXPECT_EQ(QuoteFilterText(""), "''");
}

// ---------------------------------------------------------------- bulk loading

TEST(DataSetLoad, LoadConvertsTextsAndNumbersToTheFieldTypes) {
  TDataSet ds;
  ds.AddField(TFieldType::Integer, "Id");
  ds.AddField(TFieldType::DateTime, "D");
  ds.AddField(TFieldType::Float, "F");
  ds.AddField(TFieldType::WideString, "T");
  ds.AddField(TFieldType::Boolean, "B");
  SignalLog log(ds);
  ds.BeginLoad();
  qint64 r = ds.NewLoadRow();
  ds.LoadText(r, 0, u"42");
  ds.LoadText(r, 1, u"2007-11-13T15:30:00.250");
  ds.LoadInt(r, 2, 7);
  ds.LoadFloat(r, 3, 2.5);
  ds.LoadValue(r, 4, 1);
  r = ds.NewLoadRow();
  ds.LoadFloat(r, 0, 3.0);
  ds.LoadText(r, 1, u"2007-11-14");
  ds.LoadText(r, 2, u"");
  ds.LoadValue(r, 3, QDateTime(QDate(2007, 11, 13), QTime(8, 0)));
  EXPECT_THROW(ds.LoadText(r, 0, u"abc"), EError);
  EXPECT_THROW(ds.LoadText(r, 1, u"tomorrow"), EError);
  EXPECT_THROW(ds.LoadInt(r, 9, 1), EError);
  EXPECT_FALSE(ds.Active());
  ds.EndLoad();

  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(log.events.contains("reset"));
  EXPECT_TRUE(log.events.contains("state"));
  EXPECT_EQ(ds.ValueAt(0, 0), QVariant(42));
  EXPECT_EQ(ds.ValueAt(0, 1).toDateTime(), QDateTime(QDate(2007, 11, 13), QTime(15, 30, 0, 250)));
  EXPECT_EQ(ds.ValueAt(0, 2), QVariant(7.0));
  EXPECT_EQ(ds.ValueAt(0, 3), QVariant("2.5"));
  EXPECT_EQ(ds.ValueAt(0, 4), QVariant(true));
  EXPECT_EQ(ds.ValueAt(1, 0), QVariant(3));
  EXPECT_TRUE(ds.ValueAt(1, 2).isNull());
  EXPECT_EQ(ds.DisplayTextAt(1, 3), "2007-11-13 08:00:00");
  EXPECT_THROW(ds.NewLoadRow(), EError);  // only between BeginLoad and EndLoad
}

TEST(DataSetLoad, WorkingCopyStaysSmall) {
  TDataSet ds;
  for (int i = 0; i < 6; ++i) ds.AddField(TFieldType::WideString, QString("S%1").arg(i));
  for (int i = 0; i < 6; ++i) ds.AddField(TFieldType::Float, QString("F%1").arg(i));
  qint64 raw = 0;
  ds.BeginLoad();
  for (int r = 0; r < 20000; ++r) {
    const qint64 row = ds.NewLoadRow();
    for (int i = 0; i < 6; ++i) {
      const QString text = QString("材料%1-%2").arg(r).arg(i);
      ds.LoadText(row, i, text);
      raw += text.toUtf8().size();
    }
    for (int i = 0; i < 6; ++i) {
      ds.LoadFloat(row, 6 + i, r * 0.5);
      raw += 8;
    }
  }
  ds.EndLoad();
  EXPECT_LT(ds.MemoryUsage(), 3 * raw);
  EXPECT_GT(ds.MemoryUsage(), raw / 2);
}

// ---------------------------------------------------------------- filter on posted rows

TEST_F(DataSetTest, PostedRowThatLeavesTheFilterDisappears) {
  addRows(4);
  ds.SetFilter("DeleId > 0");
  ds.SetFiltered(true);
  SignalLog log(ds);
  ASSERT_TRUE(ds.Locate("Id", 2));
  ds.Edit();
  deleId->SetValue(0);
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{1, 3, 4}));
  EXPECT_EQ(id->AsInteger(), 3);  // the next row becomes current
  EXPECT_TRUE(log.events.contains("removed:1-1"));

  ds.Last();
  ds.Edit();
  deleId->SetValue(0);
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{1, 3}));
  EXPECT_EQ(id->AsInteger(), 3);  // it was the last: the previous row becomes current

  ds.Append();  // a new row that does not pass the filter is stored but not shown
  id->SetValue(5);
  deleId->SetValue(0);
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{1, 3}));

  ds.SetFiltered(false);
  EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));
  ds.SetFiltered(true);
  ds.SetFilter("");  // empty text: no filter
  EXPECT_EQ(ds.RecordCount(), 5);
}

// ---------------------------------------------------------------- sort

class DataSetSortTest : public DataSetTest {
protected:
  void SetUp() override {
    DataSetTest::SetUp();
    add(1, "b", "x", 5);
    add(2, "A", "y", QVariant());
    add(3, QVariant(), "x", 3);
    add(4, "a", "z", 5);
    add(5, "B", "x", 1);
  }
};

TEST_F(DataSetSortTest, SortTextOrdersRows) {
  const struct {
    const char* text;
    QList<int> ids;
  } cases[] = {
      {"Code", {3, 2, 4, 1, 5}},  // nulls first; equal ignoring case: load order
      {"Code DESC", {1, 5, 2, 4, 3}},
      {"Name, Price DESC", {1, 3, 5, 2, 4}},
      {"Price DESC , Name", {1, 4, 3, 5, 2}},
      {"price asc,CODE desc", {2, 5, 3, 1, 4}},
      {"[Name] DESC ", {4, 2, 1, 3, 5}},
      {"Code;Name", {3, 2, 4, 1, 5}},  // key fields of a lookup column
      {"", {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ds.SetSort(c.text);
    EXPECT_EQ(ds.Sort(), QString(c.text));
    EXPECT_EQ(ids(), c.ids);
  }
}

TEST_F(DataSetSortTest, BadSortTextLeavesTheSortUnchanged) {
  ds.SetSort("Code");
  EXPECT_EQ(messageOf([&] { ds.SetSort("Foo"); }), QString("排序条件错误: 找不到字段 'Foo'."));
  EXPECT_THROW(ds.SetSort("Name UP"), EError);
  EXPECT_EQ(ds.Sort(), "Code");
  EXPECT_EQ(ids(), (QList<int>{3, 2, 4, 1, 5}));
}

TEST_F(DataSetSortTest, SortKeepsTheCurrentRowAndPostMovesRowsIntoPlace) {
  ds.SetRecNo(4);  // Id 4
  ds.SetSort("Name DESC");
  EXPECT_EQ(id->AsInteger(), 4);
  EXPECT_EQ(ds.RecNo(), 1);

  ds.SetSort("Code");
  ASSERT_TRUE(ds.Locate("Id", 1));
  SignalLog log(ds);
  ds.Edit();
  code->SetValue("0");
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{3, 1, 2, 4, 5}));
  EXPECT_EQ(id->AsInteger(), 1);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_TRUE(log.events.contains("reset"));

  ds.Append();  // appended rows take their sorted place too
  id->SetValue(6);
  code->SetValue("AA");
  ds.Post();
  EXPECT_EQ(ids(), (QList<int>{3, 1, 2, 4, 6, 5}));
  EXPECT_EQ(ds.RecNo(), 5);
}

TEST(DataSetSortNaN, NotANumberSortsBeforeNumbersAndPassesNoComparison) {
  TDataSet ds;
  ds.AddField(TFieldType::Integer, "Id");
  ds.AddField(TFieldType::Float, "F");
  const double nan = std::nan("");
  const QVariant values[] = {2.0, nan, QVariant(), nan, -1.0};
  ds.BeginLoad();
  for (int i = 0; i < 5; ++i) {
    const qint64 r = ds.NewLoadRow();
    ds.LoadInt(r, 0, i + 1);
    ds.LoadValue(r, 1, values[i]);
  }
  // Enough rows for the sort to take its general path; it must stay inside the range.
  for (int i = 0; i < 3000; ++i) {
    const qint64 r = ds.NewLoadRow();
    ds.LoadInt(r, 0, 100 + i);
    ds.LoadFloat(r, 1, i % 7 == 0 ? nan : double((i * 7919) % 1000));
  }
  ds.EndLoad();
  ds.SetFilter("Id < 100");
  ds.SetFiltered(true);
  const auto ids = [&] {
    QList<int> out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.ValueAt(r, 0).toInt();
    return out;
  };
  ds.SetSort("F");
  EXPECT_EQ(ids(), (QList<int>{3, 2, 4, 5, 1}));
  ds.SetSort("F DESC");
  EXPECT_EQ(ids(), (QList<int>{1, 5, 2, 4, 3}));
  ds.SetFilter("Id < 100 and F > -5");
  EXPECT_EQ(ids(), (QList<int>{1, 5}));
  ds.SetFiltered(false);
  ds.SetSort("F");
  EXPECT_EQ(ds.RecordCount(), 3005);
}

// ---------------------------------------------------------------- Locate and Lookup

TEST_F(DataSetTest, LocateHonoursItsOptionsAndConvertsValues) {
  add(1, "M001", "钢管");
  add(2, "m001", "Steel");
  add(3, "M002", QVariant());
  const TLocateOptions ci{true, false}, partial{false, true}, both{true, true};
  const struct {
    QString fields;
    QVariantList values;
    TLocateOptions options;
    int found;  // 0: not found
  } cases[] = {
      {"Code", {"m001"}, {}, 2},
      {"Code", {"M001"}, ci, 1},
      {"code", {"m00"}, partial, 2},
      {"Code", {"m00"}, both, 1},
      {"Code", {"M00"}, {}, 0},
      {"Id", {"3"}, {}, 3},
      {"Id", {2.0}, {}, 2},
      {"Id", {2.5}, {}, 0},
      {"Id", {"abc"}, {}, 0},
      {"Code;Name", {"M002", QVariant()}, {}, 3},  // null matches null
      {"Name", {"steel"}, {}, 0},
      {"Name", {"steel"}, ci, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.toStdString() + " " + c.values.first().toString().toStdString());
    ds.Last();
    EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.found != 0);
    EXPECT_EQ(id->AsInteger(), c.found ? c.found : 3);  // not found: the current row stays
  }
  EXPECT_THROW(ds.Locate("Nope", 1), EError);
  EXPECT_THROW(ds.Locate("Code;Name", QVariantList{"M001"}), EError);

  ds.First();
  EXPECT_EQ(ds.Lookup("Code", {"M002"}, "Id"), QVariant(3));
  EXPECT_TRUE(ds.Lookup("Code", {"none"}, "Id").isNull());
  EXPECT_EQ(id->AsInteger(), 1);  // Lookup does not move
}

// ---------------------------------------------------------------- calculated fields

TEST(DataSetCalc, CalculatedFieldsFollowLoadPostAndRefresh) {
  TDataSet ds;
  TField* qty = ds.AddField(TFieldType::Integer, "Qty");
  TField* price = ds.AddField(TFieldType::Float, "Price");
  TField* total = ds.AddField(TFieldType::Float, "Total", "金额", true, -1, TFieldKind::Calculated);
  double factor = 1;
  ds.OnCalcFields = [&](TDataSet&) { total->SetValue(qty->AsFloat() * price->AsFloat() * factor); };
  ds.BeginLoad();
  for (int i = 1; i <= 3; ++i) {
    const qint64 r = ds.NewLoadRow();
    ds.LoadInt(r, 0, i);
    ds.LoadFloat(r, 1, 2.5);
  }
  ds.EndLoad();
  EXPECT_EQ(ds.ValueAt(2, 2), QVariant(7.5));

  EXPECT_EQ(messageOf([&] { total->SetValue(1); }), QString("字段 'Total' 是计算字段, 只能在计算时赋值."));
  ds.First();
  ds.Edit();
  qty->SetValue(10);
  ds.Post();
  EXPECT_EQ(total->AsFloat(), 25.0);

  ds.SetFilter("Total > 6");
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 2);

  SignalLog log(ds);
  factor = 0.1;
  ds.RefreshCalcFields();
  EXPECT_EQ(ds.RecordCount(), 0);  // totals are now 2.5 and 0.75
  EXPECT_EQ(log.events, (QStringList{"reset", "current"}));  // nothing from inside the calculation

  ds.OnCalcFields = [&](TDataSet&) { qty->SetValue(1); };  // data fields are not the calculation's
  EXPECT_THROW(ds.RefreshCalcFields(), EError);
}

// ---------------------------------------------------------------- lookup fields

class DataSetLookupTest : public ::testing::Test {
protected:
  void SetUp() override {
    classes = std::make_unique<TDataSet>();
    classId = classes->AddField(TFieldType::Integer, "Id");
    className = classes->AddField(TFieldType::WideString, "Name");
    classes->CreateDataSet();
    addClass(1, "管材");
    addClass(2, "线材");

    matId = materials.AddField(TFieldType::Integer, "Id");
    matClass = materials.AddField(TFieldType::Integer, "ClassId");
    lookup = materials.AddField(TFieldType::WideString, "ClassName", "分类", true, 20, TFieldKind::Lookup);
    lookup->SetLookup(classes.get(), "ClassId", "Id", "Name");
    materials.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
      materials.Append();
      matId->SetValue(i);
      matClass->SetValue(i);  // class 3 does not exist
      materials.Post();
    }
  }
  void addClass(int id, const QString& name) {
    classes->Append();
    classId->SetValue(id);
    className->SetValue(name);
    classes->Post();
  }

  std::unique_ptr<TDataSet> classes;
  TField *classId, *className;
  TDataSet materials;
  TField *matId, *matClass, *lookup;
};

TEST_F(DataSetLookupTest, LookupFieldsShowTheOtherSetsValue) {
  EXPECT_EQ(materials.ValueAt(0, 2), QVariant("管材"));
  EXPECT_EQ(materials.ValueAt(1, 2), QVariant("线材"));
  EXPECT_TRUE(materials.ValueAt(2, 2).isNull());
  EXPECT_FALSE(lookup->CanModify());

  classes->Last();
  classes->Edit();
  className->SetValue("电线");
  classes->Post();
  addClass(3, "板材");
  EXPECT_EQ(materials.ValueAt(1, 2), QVariant("电线"));
  EXPECT_EQ(materials.ValueAt(2, 2), QVariant("板材"));

  materials.First();
  materials.Edit();
  EXPECT_THROW(lookup->SetValue("x"), EError);
  matClass->SetValue("2");
  EXPECT_EQ(lookup->AsString(), "电线");  // follows the key being edited
  materials.Cancel();

  materials.SetFilter("ClassName like '%材'");
  materials.SetFiltered(true);
  EXPECT_EQ(materials.RecordCount(), 2);
  materials.SetSort("ClassName DESC");  // 管材 sorts after 板材 by code point
  EXPECT_EQ(materials.ValueAt(0, 0), QVariant(1));
  EXPECT_EQ(materials.ValueAt(1, 0), QVariant(3));

  classes.reset();  // a destroyed lookup set reads as no value
  EXPECT_TRUE(materials.ValueAt(0, 2).isNull());
}

// ---------------------------------------------------------------- signals

TEST_F(DataSetTest, SingleRowChangesSignalThatRow) {
  addRows(3);
  SignalLog log(ds);
  ds.SetRecNo(2);
  ds.Edit();
  name->SetValue("x");
  ds.Post();
  EXPECT_EQ(log.events, (QStringList{"current", "state", "field:Name", "update", "state", "changed:1"}));

  log.events.clear();
  ds.Append();
  id->SetValue(4);
  ds.Post();
  EXPECT_TRUE(log.events.contains("inserted:3-3"));

  log.events.clear();
  ds.First();
  ds.Delete();
  EXPECT_EQ(log.events, (QStringList{"current", "removed:0-0", "current"}));
}

TEST_F(DataSetTest, DisabledControlsHearOnceAtTheLastEnable) {
  addRows(3);
  ds.First();
  SignalLog log(ds);

  ds.DisableControls();
  ds.Last();
  ds.First();
  ds.EnableControls();
  EXPECT_TRUE(log.events.isEmpty());  // back on the same row, nothing changed

  ds.DisableControls();
  ds.Next();
  ds.EnableControls();
  EXPECT_EQ(log.events, QStringList{"current"});

  log.events.clear();
  ds.DisableControls();
  ds.DisableControls();
  ds.Append();
  id->SetValue(4);
  ds.Post();
  ds.Edit();
  name->SetValue("y");
  ds.UpdateRecord();  // controls must still write their text
  ds.Post();
  ds.SetSort("Id DESC");
  ds.EnableControls();
  const QStringList updates{"update", "update", "update"};  // Post, UpdateRecord, Post
  EXPECT_EQ(log.events, updates);
  EXPECT_TRUE(ds.ControlsDisabled());
  ds.EnableControls();
  EXPECT_FALSE(ds.ControlsDisabled());
  EXPECT_EQ(log.events, (updates + QStringList{"reset", "current"}));
}

}  // namespace
