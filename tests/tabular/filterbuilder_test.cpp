// The filter dialog's conditions: the machine and display texts of each operator and field kind,
// brackets and relations, quotes in values, and that the texts select the right rows.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "tabular/filterbuilder.h"

namespace {

// Looks up the operator's index in FilterOperators() by its caption; an unknown caption records a
// test failure and falls back to index 0, so the test goes on with the first operator instead of
// crashing.
int op(const char* caption) {
  const auto& ops = FilterOperators();
  for (int i = 0; i < ops.size(); ++i)
    if (ops[i].Caption == QString::fromUtf8(caption)) return i;
  ADD_FAILURE() << "no operator " << caption;
  return 0;
}

//  ProductCode  ProductName  Qty   Made        Done   Notes
//  AB1          X            5     2005-03-01  true   O'Brien
//  CAB          Y            12.5  2005-03-02  false  (null)
//  ZZ           X            (null) (null)     false  50%
class FilterBuilderTest : public ::testing::Test {
protected:
  // Adds eight fields. "Unit Name" has a space so the built condition must bracket it, and Pic is
  // a Blob that offers no operators; add() never sets these two, so they are null on every row.
  void SetUp() override {
    ds.AddField(TFieldType::String, "ProductCode", QStringLiteral("货号"));
    ds.AddField(TFieldType::WideString, "ProductName", QStringLiteral("品名"));
    ds.AddField(TFieldType::Float, "Qty", QStringLiteral("数量"));
    ds.AddField(TFieldType::DateTime, "Made", QStringLiteral("日期"));
    ds.AddField(TFieldType::Boolean, "Done", QStringLiteral("完成"));
    ds.AddField(TFieldType::Memo, "Notes", QStringLiteral("备注"));
    ds.AddField(TFieldType::WideString, "Unit Name", QStringLiteral("单位"));
    ds.AddField(TFieldType::Blob, "Pic", QStringLiteral("图片"));
    ds.CreateDataSet();
    add("AB1", "X", 5, QDate(2005, 3, 1), true, QStringLiteral("O'Brien"));
    add("CAB", "Y", 12.5, QDate(2005, 3, 2), false, QVariant());
    add("ZZ", "X", QVariant(), QVariant(), false, QStringLiteral("50%"));
  }
  void add(const char* code, const char* name, const QVariant& qty, const QVariant& made, bool done, const QVariant& notes) {
    ds.Append();
    ds.FieldByName("ProductCode")->SetValue(QString::fromUtf8(code));
    ds.FieldByName("ProductName")->SetValue(QString::fromUtf8(name));
    ds.FieldByName("Qty")->SetValue(qty);
    // The DateTime field gets the start of the given day, while a null date stays null, which
    // leaves ZZ without a date for the date conditions.
    ds.FieldByName("Made")->SetValue(made.isNull() ? QVariant() : QVariant(made.toDate().startOfDay()));
    ds.FieldByName("Done")->SetValue(done);
    ds.FieldByName("Notes")->SetValue(notes);
    ds.Post();
  }
  // Looks the operator up by caption and passes the caption text through; the Boolean cases show
  // that this caption, not the raw value, appears in the display text.
  TFilterCondition cond(const char* field, const char* oper, const QString& value, const QString& caption = {}) {
    return BuildFilterCondition(*ds.FieldByName(QString::fromUtf8(field)), op(oper), value, caption);
  }
  // Filtering is switched on after the text is set, and column 0 (ProductCode) of each remaining
  // record is read, so each expected list is the codes the filter lets through, in stored order.
  QStringList codesMatching(const QString& filter) {
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    QStringList codes;
    for (int r = 0; r < ds.RecordCount(); ++r) codes << ds.DisplayTextAt(r, 0);
    return codes;
  }

  TDataSet ds;
};

// Text and memo fields get all 12 operators, numbers and dates 6, booleans 2, and a blob none, so
// FilterOperatorCount takes a prefix of the shared list.
TEST_F(FilterBuilderTest, OperatorsOfferedByFieldKind) {
  struct Case {
    const char* field;
    TFilterValueKind kind;
    int operators;
  };
  const Case cases[] = {
      {"ProductCode", TFilterValueKind::Text, 12},  {"ProductName", TFilterValueKind::Text, 12},
      {"Notes", TFilterValueKind::Memo, 12},        {"Qty", TFilterValueKind::Number, 6},
      {"Made", TFilterValueKind::Date, 6},          {"Done", TFilterValueKind::Boolean, 2},
      {"Pic", TFilterValueKind::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const TFilterValueKind kind = FilterValueKind(*ds.FieldByName(QString::fromUtf8(c.field)));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(FilterOperatorCount(kind), c.operators);
  }
  // The list itself is fixed: its size, the caption at index 1 and the code at index 11 are
  // checked directly.
  EXPECT_EQ(FilterOperators().size(), 12);
  EXPECT_EQ(FilterOperators()[1].Caption, QStringLiteral("不等于"));
  EXPECT_EQ(FilterOperators()[11].Code, QStringLiteral("not like %x"));
}

// In the machine text, quotes in a value are doubled and dates stay quoted. A value that reads as
// a number is trimmed and left unquoted, while the display text shows the value exactly as typed.
TEST_F(FilterBuilderTest, MachineAndDisplayTextOfOneCondition) {
  struct Case {
    const char* field;
    const char* oper;
    const char* value;
    const char* caption;
    const char* machine;
    const char* display;
  };
  const Case cases[] = {
      {"ProductCode", "包含", "AB", "", "ProductCode like '%AB%'", "货号包含\"AB\""},
      {"ProductCode", "等于", "AB", "", "ProductCode = 'AB'", "货号等于\"AB\""},
      {"ProductName", "不等于", "X", "", "ProductName <> 'X'", "品名不等于\"X\""},
      {"ProductName", "不包含", "X", "", "ProductName not like '%X%'", "品名不包含\"X\""},
      {"ProductName", "以...开头", "AB", "", "ProductName like 'AB%'", "品名以\"AB\"开头"},
      {"ProductName", "不以...开头", "AB", "", "ProductName not like 'AB%'", "品名不以\"AB\"开头"},
      {"ProductName", "以...结尾", "AB", "", "ProductName like '%AB'", "品名以\"AB\"结尾"},
      {"ProductName", "不以...结尾", "AB", "", "ProductName not like '%AB'", "品名不以\"AB\"结尾"},
      {"ProductName", "大于等于", "M", "", "ProductName >= 'M'", "品名大于等于\"M\""},
      {"Notes", "包含", "O'Brien", "", "Notes like '%O''Brien%'", "备注包含\"O'Brien\""},
      {"Made", "大于", "2005-03-01", "", "Made > '2005-03-01'", "日期大于\"'2005-03-01'\""},
      {"Qty", "小于等于", "12.5", "", "Qty <= 12.5", "数量小于等于\"12.5\""},
      {"Qty", "等于", " -3 ", "", "Qty = -3", "数量等于\" -3 \""},
      // not a number: quoted, never part of the condition's syntax
      {"Qty", "等于", "1 or 1=1", "", "Qty = '1 or 1=1'", "数量等于\"1 or 1=1\""},
      {"Done", "等于", "1", "True", "Done = 1", "完成等于\"True\""},
      {"Done", "不等于", "0", "False", "Done <> 0", "完成不等于\"False\""},
      {"Unit Name", "等于", "箱", "", "[Unit Name] = '箱'", "单位等于\"箱\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.oper + " " + c.value);
    const TFilterCondition built = cond(c.field, c.oper, QString::fromUtf8(c.value), QString::fromUtf8(c.caption));
    EXPECT_EQ(built.Expression, QString::fromUtf8(c.machine));
    EXPECT_EQ(built.Display, QString::fromUtf8(c.display));
  }
}

// FilterStr starts with a space. The relation set on condition i joins it to condition i+1, and
// DisplayText(i) ends with that relation's word.
TEST_F(FilterBuilderTest, BracketsAndRelationsMakeTheFilterText) {
  TFilterConditions list;
  list.Add(cond("ProductCode", "包含", QStringLiteral("AB")));
  list.Add(cond("ProductName", "等于", QStringLiteral("X")));
  list.SetRelation(0, TFilterRelation::And);
  EXPECT_EQ(list.FilterStr(), QStringLiteral(" ProductCode like '%AB%' and ProductName = 'X'"));
  EXPECT_EQ(list.DisplayText(0), QStringLiteral("货号包含\"AB\" 并且"));
  EXPECT_EQ(codesMatching(list.FilterStr()), QStringList{"AB1"});

  list.SetRelation(0, TFilterRelation::Or);
  // Brackets belong to single conditions: the opening one to the first, the closing one to the
  // second, and both appear in the display texts as well.
  list.SetBracket(0, TFilterBracket::Open);
  list.SetBracket(1, TFilterBracket::Close);
  EXPECT_EQ(list.FilterStr(), QStringLiteral(" (ProductCode like '%AB%' or ProductName = 'X')"));
  EXPECT_EQ(list.DisplayText(0), QStringLiteral("(货号包含\"AB\" 或者"));
  EXPECT_EQ(list.DisplayText(1), QStringLiteral("品名等于\"X\")"));
  // All three rows match: AB1 and CAB contain AB in their code, and ZZ is named X.
  EXPECT_EQ(codesMatching(list.FilterStr()), (QStringList{"AB1", "CAB", "ZZ"}));

  // (code contains AB or name = X) and made after 1 March 2005
  list.SetRelation(1, TFilterRelation::And);
  // Add appends at the end. The relation set on index 1 beforehand is what joins the new condition
  // to the bracketed pair.
  list.Add(cond("Made", "大于", QStringLiteral("2005-03-01")));
  EXPECT_EQ(list.FilterStr(),
            QStringLiteral(" (ProductCode like '%AB%' or ProductName = 'X') and Made > '2005-03-01'"));
  // Only CAB is left. AB1 was made on 1 March itself, not after it, and ZZ has no date.
  EXPECT_EQ(codesMatching(list.FilterStr()), QStringList{"CAB"});

  // Removing index 0 shifts the rest down, so the closing bracket of the removed pair now sits on
  // the new first condition and has to be cleared.
  list.Remove(0);
  list.SetBracket(0, TFilterBracket::None);
  EXPECT_EQ(list.FilterStr(), QStringLiteral(" ProductName = 'X' and Made > '2005-03-01'"));
  // Both rows named X fail the date: AB1 is on the boundary and ZZ is null.
  EXPECT_EQ(codesMatching(list.FilterStr()), QStringList());
}

// These cases show that like matches ignore case: "ab" excludes AB1 and "b" finds CAB. A null memo
// never matches a condition, even one that contains only a quote.
TEST_F(FilterBuilderTest, BuiltConditionsSelectTheRightRows) {
  struct Case {
    const char* field;
    const char* oper;
    const char* value;
    QStringList codes;
  };
  const Case cases[] = {
      {"Notes", "等于", "O'Brien", {"AB1"}},
      {"Notes", "包含", "'", {"AB1"}},
      {"Done", "等于", "1", {"AB1"}},
      {"Done", "不等于", "1", {"CAB", "ZZ"}},
      {"Qty", "大于", "5", {"CAB"}},
      {"Made", "等于", "2005-03-02", {"CAB"}},
      {"ProductCode", "以...结尾", "b", {"CAB"}},
      {"ProductCode", "不以...开头", "ab", {"CAB", "ZZ"}},
      {"Unit Name", "等于", "箱", {}},  // a bracketed name reads as the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.oper + " " + c.value);
    const TFilterCondition built = cond(c.field, c.oper, QString::fromUtf8(c.value), QString());
    // A space is put in front so the expression has the same form as FilterStr's output.
    EXPECT_EQ(codesMatching(u' ' + built.Expression), c.codes);
  }
}

// Two conditions with no relation give filter text the data set refuses. The refused SetFilter
// throws and keeps the previous filter, and a quoted text compared with a number field is refused
// too.
TEST_F(FilterBuilderTest, ConditionsWithoutRelationAreRejectedByTheDataSet) {
  TFilterConditions list;
  list.Add(cond("ProductCode", "包含", QStringLiteral("AB")));
  list.Add(cond("ProductName", "等于", QStringLiteral("X")));
  ds.SetFilter(QStringLiteral("Qty > 1"));
  EXPECT_THROW(ds.SetFilter(list.FilterStr()), EError);
  EXPECT_EQ(ds.Filter(), QStringLiteral("Qty > 1"));
  EXPECT_THROW(ds.SetFilter(u' ' + cond("Qty", "等于", QStringLiteral("abc")).Expression), EError);
}

}  // namespace
