// The dataset filter language: which rows each filter text lets through, and which texts are
// refused (leaving the previous filter in force).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "data/workcopy/filterparser.h"

namespace {

//  Id  Code  Name         Price   Qty   BizDate           Flag   Notes      Total (calc)
//  1   M001  钢管          12.5    10    2007-11-13        true   first      125
//  2   M002  Steel Bar     8       0     2007-11-14 15:30  false  (null)     0
//  3   m003  铜线          10      5     (null)            true   O'Brien    50
//  4   P100  steel_pipe    (null)  -3    2008-01-01        null   50%        (null)
//  5   null  不锈钢螺丝     100.25  null  2007-11-13 08:00  false  (empty)    (null)
class FilterTest : public ::testing::Test {
protected:
  // SetUp declares the nine fields, installs the calculation handler, creates the dataset and
  // appends the five rows of the table above, so every test starts from the same data.
  void SetUp() override {
    id = ds.AddField(TFieldType::Integer, "Id");
    code = ds.AddField(TFieldType::WideString, "Code", QString(), true, 10);
    name = ds.AddField(TFieldType::WideString, "Name", QString(), true, 30);
    price = ds.AddField(TFieldType::Float, "Price");
    qty = ds.AddField(TFieldType::Integer, "Qty");
    bizDate = ds.AddField(TFieldType::DateTime, "BizDate");
    flag = ds.AddField(TFieldType::Boolean, "Flag");
    notes = ds.AddField(TFieldType::Memo, "Notes");
    total = ds.AddField(TFieldType::Float, "Total", QString(), true, -1, TFieldKind::Calculated);
    // The handler writes Total only when both Price and Qty are non-null, so rows 4 and 5 keep a
    // null Total. Row 1 gives 12.5 * 10 = 125, the only total above 100, which is what "Total >
    // 100" expects.
    ds.OnCalcFields = [this](TDataSet&) {
      if (!price->IsNull() && !qty->IsNull()) total->SetValue(price->AsFloat() * qty->AsFloat());
    };
    // CreateDataSet runs after all fields and the handler are in place, and only then are rows
    // appended.
    ds.CreateDataSet();
    // d13 is midnight, so row 1 equals the date-only literal '2007-11-13'. Row 5, eight hours
    // later, passes only the range test that runs up to '2007-11-14'.
    const QDateTime d13(QDate(2007, 11, 13), QTime(0, 0));
    add(1, "M001", "钢管", 12.5, 10, d13, true, "first");
    add(2, "M002", "Steel Bar", 8, 0, QDateTime(QDate(2007, 11, 14), QTime(15, 30)), false, QVariant());
    add(3, "m003", "铜线", 10, 5, QVariant(), true, "O'Brien");
    add(4, "P100", "steel_pipe", QVariant(), -3, QDateTime(QDate(2008, 1, 1), QTime(0, 0)), QVariant(), "50%");
    // Row 5 stores an empty Notes text and row 2 a null one, which is why "Notes = ''" yields {5}
    // while "Notes is null" yields {2}.
    add(5, QVariant(), "不锈钢螺丝", 100.25, QVariant(), d13.addSecs(8 * 3600), false, "");
  }

  // add appends one record and sets every stored field from a QVariant, where an empty QVariant
  // leaves the field null. Post then stores the record, and Total is left to the calculation
  // handler.
  void add(int i, const QVariant& c, const QVariant& n, const QVariant& p, const QVariant& q, const QVariant& d,
           const QVariant& f, const QVariant& note) {
    ds.Append();
    id->SetValue(i);
    code->SetValue(c);
    name->SetValue(n);
    price->SetValue(p);
    qty->SetValue(q);
    bizDate->SetValue(d);
    flag->SetValue(f);
    notes->SetValue(note);
    ds.Post();
  }

  // Column 0 is Id, the first field added. With the filter on, only records that pass are counted,
  // so the list shows the surviving Ids in stored order.
  QList<int> ids() const {
    QList<int> out;
    for (int r = 0; r < ds.RecordCount(); ++r) out << ds.ValueAt(r, 0).toInt();
    return out;
  }

  TDataSet ds;
  TField *id, *code, *name, *price, *qty, *bizDate, *flag, *notes, *total;
};

// The expected Ids are listed in row order, because ids() reads them that way.
struct FilterCase {
  const char* text;
  QList<int> ids;
};

TEST_F(FilterTest, FilterTextSelectsRows) {
  const QList<int> all{1, 2, 3, 4, 5};
  const FilterCase cases[] = {
      // comparison operators on numbers (null never compares)
      {"Id = 1", {1}},
      {"Id <> 1", {2, 3, 4, 5}},
      {"Price > 10", {1, 5}},
      {"Price >= 10", {1, 3, 5}},
      {"Price < 10", {2}},
      {"Price <= 10", {2, 3}},
      {"Price = 12.5", {1}},
      {"Price > 10.0", {1, 5}},
      {"Price > -1.5e1", {1, 2, 3, 5}},
      {"Qty > -1", {1, 2, 3}},
      {"Qty = -3", {4}},
      {"Qty > 2.5", {1, 3}},
      {"Qty < 2.5", {2, 4}},
      {"Qty = '5'", {3}},  // a text literal converts to the field's type
      {"Price > '10'", {1, 5}},
      {"Total > 100", {1}},  // calculated fields filter like stored ones
      // texts compare ignoring case
      {"Code = 'm001'", {1}},
      {"Code <> 'M001'", {2, 3, 4}},
      {"Code > 'M002'", {3, 4}},
      {"Name = 'steel bar'", {2}},
      {"Notes = 'O''Brien'", {3}},
      {"Notes = ''", {5}},
      // like and not like with % and _
      {"Code like 'm0%'", {1, 2, 3}},
      {"Code like 'M00_'", {1, 2, 3}},
      {"Code like '_1%'", {4}},
      {"Code like '%1'", {1}},
      {"Code not like 'M%'", {4}},
      {"Name like '%钢%'", {1, 5}},
      {"Name like '%STEEL%'", {2, 4}},
      {"Name like 'steel_pipe'", {4}},
      {"Name like 'steel%pipe'", {4}},
      {"Name like 's%e%l%'", {2, 4}},
      {"Name like '钢_'", {1}},
      {"Name like '不锈钢%丝'", {5}},
      {"Name like '%'", all},
      {"Notes like '%''%'", {3}},
      {"Notes like '50%'", {4}},
      // null
      {"Notes is null", {2}},
      {"Notes IS NOT NULL", {1, 3, 4, 5}},
      {"Code is null", {5}},
      {"Price is null", {4}},
      {"Total is null", {4, 5}},
      {"Price = null", {}},
      {"Price <> null", {}},
      // dates against text literals
      {"BizDate = '2007-11-13'", {1}},
      {"BizDate >= '2007-11-13' and BizDate < '2007-11-14'", {1, 5}},
      {"BizDate > '2007-11-14 12:00:00'", {2, 4}},
      {"BizDate < '2007-11-14T15:30:01'", {1, 2, 5}},
      // booleans
      {"Flag = true", {1, 3}},
      {"Flag = 1", {1, 3}},
      {"Flag = 'False'", {2, 5}},
      {"Flag <> true", {2, 5}},
      {"Flag", {1, 3}},
      {"not Flag", {2, 4, 5}},  // not negates the comparison's false for null
      // precedence: not before and before or; brackets
      {"Price > 10 or Qty = 0 and Flag = true", {1, 5}},
      {"(Price > 10 or Qty = 0) and Flag = false", {2, 5}},
      {"Price > 10 or Qty = 0 and not Flag", {1, 2, 5}},
      {"Id = 1 or Id = 2 or Id = 3 and Price > 11", {1, 2}},
      {"not Price > 10", {2, 3, 4}},
      {"not (Price > 10 or Id = 2)", {3, 4}},
      {"not not Id = 1", {1}},
      {"((Id = 1) or (((Id = 2))))", {1, 2}},
      // names: any case, in brackets; keywords in any case
      {"[Name] like '%钢%'", {1, 5}},
      {"ID = 2", {2}},
      {"id=2 AND code LIKE 'M%'", {2}},
      {" Code like '%0%' and Name = 'steel bar' ", {2}},
      // literals on either side, fields on both sides
      {"5 < Qty", {1}},
      {"'M002' = Code", {2}},
      {"Qty < Id", {2, 4}},
      {"Id = Qty", {}},
      {"1 = 1", all},
      {"1 = 2", {}},
      {"TRUE", all},
      {"'abc' = 'ABC'", all},
  };
  // Filtering is switched on once. Each SetFilter then replaces the previous text, so every case
  // is judged against all five rows, not against the last case's result.
  ds.SetFiltered(true);
  for (const FilterCase& c : cases) {
    // The trace labels any failure with the filter text that produced it.
    SCOPED_TRACE(c.text);
    ds.SetFilter(QString::fromUtf8(c.text));
    EXPECT_EQ(ids(), c.ids);
  }
}

TEST_F(FilterTest, BadFilterTextRaisesAndKeepsTheOldFilter) {
  const struct {
    QString text;
    QString message;  // part of the message
  } cases[] = {
      {"Price >", "第 8 个字符附近条件不完整"},
      {"(Price > 1", "第 11 个字符附近缺少 ')'"},
      {"Price > 1)", "第 10 个字符附近多余的 ')'"},
      {"Foo = 1", "找不到字段 'Foo'"},
      {"Name = 'abc", "第 8 个字符开始的文本缺少结束的单引号"},
      {"Price > 'abc'", "第 9 个字符处的值 'abc' 不能与字段 'Price' 比较"},
      {"BizDate = 'yesterday'", "不能与字段 'BizDate' 比较"},
      {"Flag = 'perhaps'", "不能与字段 'Flag' 比较"},
      {"Price > 1 Qty < 2", "第 11 个字符附近应为 and 或 or"},
      {"Name like Code", "like 后面应为"},
      {"Price", "缺少比较运算符"},
      {"Price # 1", "无法识别的字符 '#'"},
      {"Code = \"M001\"", "无法识别的字符"},
      {"[Name = 'x'", "缺少 ']'"},
      {"Notes is 5", "应为 null"},
      {"Name not = 'x'", "应为 like"},
      {"and", "应为字段名、文本或数字"},
      {"- Price > 1", "应为数字"},
      {"()", "多余的 ')' 或缺少条件"},
      {"Price > 1 and", "条件不完整"},
      {QString(200, '(') + "Id = 1" + QString(200, ')'), "嵌套过深"},
      {QString("not ").repeated(200) + "Id = 1", "嵌套过深"},
  };
  // A valid filter is in force before the bad texts are tried. Each bad text must leave both this
  // text and its result, {3, 4, 5}, untouched.
  ds.SetFilter("Id > 2");
  ds.SetFiltered(true);
  for (const auto& c : cases) {
    // The deep-nesting texts run to hundreds of characters, so only the first 40 go into the
    // trace.
    SCOPED_TRACE(c.text.left(40).toStdString());
    QString message;
    // If SetFilter accepts a text without throwing, message stays empty and both checks below
    // fail. An accepted bad text therefore counts as a failure.
    try {
      ds.SetFilter(c.text);
    } catch (const EError& e) {
      message = e.Message();
    }
    // Every refusal shares one message prefix. The case's own text only has to appear somewhere
    // after it.
    EXPECT_TRUE(message.startsWith("过滤条件错误: ")) << message.toStdString();
    EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
    EXPECT_EQ(ds.Filter(), "Id > 2");
    EXPECT_EQ(ids(), (QList<int>{3, 4, 5}));
  }
}

// Setting a filter text alone changes nothing; rows are hidden only once Filtered is on.
// Afterwards the position is at record number 1, and switching Filtered off shows all rows again.
TEST_F(FilterTest, FilteredSwitchesTheFilterOnAndOff) {
  ds.SetFilter("Flag = true");
  EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4, 5}));  // text set but not switched on
  ds.SetFiltered(true);
  EXPECT_EQ(ids(), (QList<int>{1, 3}));
  EXPECT_EQ(ds.RecNo(), 1);
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 5);
  ds.SetFiltered(true);
  // A text of only spaces is accepted and filters nothing, even with Filtered still on.
  ds.SetFilter("   ");
  EXPECT_EQ(ds.RecordCount(), 5);
  // A chain of 5001 conditions joined by and is accepted, while 200 stacked nots are refused as
  // too deep. Long flat chains must therefore not count toward the nesting limit. The 99 bracket
  // levels below are likewise still under the limit that 200 levels exceed.
  ds.SetFilter(QString("Id > 0 and ").repeated(5000) + "Id < 3");  // long chains are flat
  EXPECT_EQ(ids(), (QList<int>{1, 2}));
  ds.SetFilter(QString(99, '(') + "Id = 4" + QString(99, ')'));
  EXPECT_EQ(ids(), QList<int>{4});
}

// QuoteFilterText must turn each value into a literal that compares equal to exactly one row. The
// values cover an embedded single quote and a percent sign.
TEST_F(FilterTest, QuotedTextsMatchThemselves) {
  ds.SetFiltered(true);
  for (const QString& value : {QString("O'Brien"), QString("50%"), QString("first")}) {
    ds.SetFilter("Notes = " + QuoteFilterText(value));
    ASSERT_EQ(ds.RecordCount(), 1);
    // ValueAt takes a column index, which notes->Index() supplies for the Notes field.
    EXPECT_EQ(ds.ValueAt(0, notes->Index()).toString(), value);
  }
}

// TLikePattern is tested directly. Here % matches any run of characters, the empty run included,
// and _ matches exactly one character. Letters compare ignoring case, as in ÄB% against äbc.
TEST(LikePattern, WildcardsAndCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"a_c", "abc", true},
      {"a_c", "ac", false},
      {"a_c", "a\xF0\x9F\x98\x80" "c", true},  // '_' takes a whole character outside the BMP
      {"%", "", true},
      {"", "", true},
      {"", "a", false},
      {"a%", "", false},
      {"%a%b", "xxaxxb", true},
      {"%ab%ab", "abab", true},
      {"%ab%ab", "ab", false},
      {"ab%ba", "aba", false},  // the two ends may not overlap
      {"_%_", "a", false},
      {"_%_", "ab", true},
      {"%%a%%", "ba", true},
      {"ÄB%", "äbc", true},
      {"%钢%", "不锈钢", true},
      {"%x_z", "xyzxyz", true},
      {"%x_z", "xyzxy", false},
  };
  // Patterns and texts are written as UTF-8 bytes and converted with fromUtf8 before matching. The
  // non-ASCII cases are therefore compared as characters, not bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
    EXPECT_EQ(TLikePattern(QString::fromUtf8(c.pattern)).Matches(QString::fromUtf8(c.text)), c.match);
  }
}

}  // namespace
