// The merge of a template with data sets and variables: fields, formats, sums, words, repeated
// line rows, unknown names and values that look like markup.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/workcopy/dataset.h"
#include "reports/reportmerge.h"
#include "reports/reporttemplate.h"
#include "testsupport/qtprint.h"

namespace {

// Needs no database. A head set with one record and a lines set with three are named d0 and d1 in
// the merge data, and u_Company is the only variable.
class ReportMergeTest : public ::testing::Test {
protected:
  void SetUp() override {
    head.AddField(TFieldType::String, QStringLiteral("Code"), QStringLiteral("单号"));
    head.AddField(TFieldType::DateTime, QStringLiteral("BizDate"), QStringLiteral("日期"));
    head.AddField(TFieldType::WideString, QStringLiteral("Notes"), QStringLiteral("备注"));
    head.CreateDataSet();
    head.Append();
    head.FieldByName(QStringLiteral("Code"))->SetAsString(QStringLiteral("RK26120001"));
    head.FieldByName(QStringLiteral("BizDate"))->SetAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // The value holds markup, an ampersand, double quotes and a line break, to show how field
    // values are escaped in HTML.
    head.FieldByName(QStringLiteral("Notes"))->SetAsString(QStringLiteral("<b>急件</b> & \"加急\"\n第二行"));
    head.Post();
    lines.AddField(TFieldType::String, QStringLiteral("Code"), QStringLiteral("编码"));
    lines.AddField(TFieldType::Float, QStringLiteral("Qty"), QStringLiteral("数量"));
    lines.AddField(TFieldType::Float, QStringLiteral("Fund"), QStringLiteral("金额"));
    lines.CreateDataSet();
    // Fund sums to 1234.56 and Qty to 6.5. The third line has Fund 0, so a Fund > 0 filter hides
    // it, and its code carries angle brackets.
    for (const auto& [code, qty, fund] : {std::tuple{"M1", 2.0, 1000.5}, {"M2", 3.0, 234.06}, {"M<3>", 1.5, 0.0}}) {
      lines.Append();
      lines.FieldByName(QStringLiteral("Code"))->SetAsString(QString::fromUtf8(code));
      lines.FieldByName(QStringLiteral("Qty"))->SetAsFloat(qty);
      lines.FieldByName(QStringLiteral("Fund"))->SetAsFloat(fund);
      lines.Post();
    }
    // Leaves the first line current; [d1.Code] outside a line row prints it (M1).
    lines.First();
  }
  TReportData data() {
    TReportData d;
    d.DataSets = {{QStringLiteral("d0"), &head}, {QStringLiteral("d1"), &lines}};
    // Answers only u_Company; any other name returns false and is treated as unknown. The angle
    // brackets show escaping in HTML and none in plain text.
    d.Values = [](const QString& name, QString& value) {
      if (name != QLatin1String("u_Company")) return false;
      value = QStringLiteral("墨川<机械>厂");
      return true;
    };
    return d;
  }
  TDataSet head, lines;
};

// [sum(d1.Fund):0] rounds 1234.56 to 1235, and spaces inside the brackets are allowed. Bracketed
// text that is not a field, variable or sum stays as it is and is not reported as unknown. A name
// split across tags still merges: the value lands in the first element and the second keeps only
// its tags.
TEST_F(ReportMergeTest, FieldsVariablesSumsFormatsAndWords) {
  const struct {
    const char* html;
    const char* merged;
  } cases[] = {
      {"<p>[d0.Code]</p>", "<p>RK26120001</p>"},
      {"[d0.BizDate:yyyy-MM-dd]", "2026-12-01"},
      {"[d0.BizDate:yyyy年M月d日]", "2026年12月1日"},
      {"[d1.Code]", "M1"},  // outside a line row: the current line
      {"[d1.Fund:0.00]", "1000.50"},
      {"[sum(d1.Qty)]", "6.5"},
      {"[sum(d1.Fund):#,##0.00]", "1,234.56"},
      {"[sum(d1.Fund):0]", "1235"},
      {"[upper(sum(d1.Fund))]", "壹仟贰佰叁拾肆元伍角陆分"},
      {"[ u_Company ]", "墨川&lt;机械&gt;厂"},
      {"[d0.Notes]", "&lt;b&gt;急件&lt;/b&gt; &amp; &quot;加急&quot;<br />第二行"},
      {"[Page]/[Pages]", "1/1"},
      {"[注] [1] [a b]", "[注] [1] [a b]"},  // not names: text
      {"<span style=\"x\">[d0.</span><b>Code]</b>", "<span style=\"x\">RK26120001</span><b></b>"},
  };
  for (const auto& c : cases) {
    // A fresh merge for each case, so Unknown holds only that case's names.
    TReportMerge merge(data());
    EXPECT_EQ(merge.MergeHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.merged)) << c.html;
    EXPECT_TRUE(merge.Unknown().isEmpty()) << c.html;
  }
}

// An unknown name prints as [?name]; for a sum only the field name is marked. Unknown lists each
// name once, in order of first use, so the second u_Fax adds nothing.
TEST_F(ReportMergeTest, UnknownNamesShowMarkedAndAreListedOnce) {
  TReportMerge merge(data());
  EXPECT_EQ(merge.MergeHtml(QStringLiteral("[d1.Nope] [d2.Code] [u_Fax] [sum(d0.Nope)] [u_Fax]")),
            QStringLiteral("[?d1.Nope] [?d2.Code] [?u_Fax] [?d0.Nope] [?u_Fax]"));
  EXPECT_EQ(merge.Unknown(), QStringList({QStringLiteral("d1.Nope"), QStringLiteral("d2.Code"), QStringLiteral("u_Fax"),
                                          QStringLiteral("d0.Nope")}));
}

TEST_F(ReportMergeTest, ARowNamingLineFieldsRepeatsOncePerVisibleLine) {
  const QString html = QStringLiteral(
      "<table><thead><tr><th>序号</th><th>编码</th></tr></thead>\n"
      "<tr><td>[Line]</td><td>[d1.Code]</td><td>[d1.Qty:0.00]</td><td>[d0.Code]</td></tr>\n"
      "<tr><td>合计</td><td>[sum(d1.Qty)]</td></tr></table>");
  lines.SetFilter(QStringLiteral("Fund > 0"));
  lines.SetFiltered(true);
  TReportMerge merge(data());
  EXPECT_EQ(merge.MergeHtml(html),
            QStringLiteral("<table><thead><tr><th>序号</th><th>编码</th></tr></thead>\n"
                           "<tr><td>1</td><td>M1</td><td>2.00</td><td>RK26120001</td></tr>"
                           "<tr><td>2</td><td>M2</td><td>3.00</td><td>RK26120001</td></tr>\n"
                           "<tr><td>合计</td><td>5</td></tr></table>"));
  // LineFields holds the two d1 fields the row names, Code and then Qty; the d0 field is not
  // counted.
  ASSERT_EQ(merge.LineFields().size(), 2);
  EXPECT_EQ(merge.LineFields()[0]->FieldName(), QStringLiteral("Code"));
  EXPECT_EQ(merge.LineDataSet(), &lines);
}

// The first line's code becomes the text [d0.Code]. It appears twice, in the repeated row and in
// the paragraph that reads the current line, and is never replaced by the head's code.
TEST_F(ReportMergeTest, ValuesOfLinesAreNeverReadAsFields) {
  lines.First();
  lines.Edit();
  lines.FieldByName(QStringLiteral("Code"))->SetAsString(QStringLiteral("[d0.Code]"));
  lines.Post();
  TReportMerge merge(data());
  const QString merged = merge.MergeHtml(QStringLiteral("<tr><td>[d1.Code]</td></tr><p>[d1.Code]</p>"));
  EXPECT_EQ(merged.count(QStringLiteral("[d0.Code]")), 2) << merged.toStdString();
  EXPECT_TRUE(merged.contains(QStringLiteral("M&lt;3&gt;")));
}

// MergeText keeps the company's angle brackets unescaped and takes the page number and page count
// from its arguments.
TEST_F(ReportMergeTest, PageLinesAreMergedAsPlainText) {
  TReportMerge merge(data());
  EXPECT_EQ(merge.MergeText(QStringLiteral("[u_Company] [d0.Code] 第[Page]页 共[Pages]页"), 2, 3),
            QStringLiteral("墨川<机械>厂 RK26120001 第2页 共3页"));
}

// A '#' digit is dropped when it is zero, so 999 shows no decimals. 0.125 with 0.0# rounds up to
// 0.13, and a string comes back unchanged whatever the format.
TEST(FormatReportValueTest, NumbersAndDates) {
  const struct {
    QVariant value;
    const char* format;
    const char* text;
  } cases[] = {
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {999.0, "#,##0.##", "999"},
      {0.125, "0.0#", "0.13"},
      {QDateTime(QDate(2026, 1, 2), QTime(8, 5)), "yyyy-MM-dd HH:mm", "2026-01-02 08:05"},
      {QStringLiteral("abc"), "0.00", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReportValue(c.value, QLatin1String(c.format)), QString::fromUtf8(c.text)) << c.format;
}

}  // namespace

namespace {

// Page set-up, header and footer travel in the template's head, whatever the body looks like.
TEST(ReportTemplateTest, BytesKeepEverythingAndStayAnHtmlDocument) {
  // A full document with a head, a document without one, and a bare fragment.
  const QString bodies[] = {QStringLiteral("<html><head><title>t</title></head><body><p>[d0.Code]</p></body></html>"),
                            QStringLiteral("<html lang=\"zh\"><body><p>x</p></body></html>"), QStringLiteral("<p>片段</p>")};
  for (const QString& body : bodies) {
    TReportTemplate t;
    t.Body = body;
    t.Header = QStringLiteral("\"抬头\" <&> [u_Company]");
    t.Footer = QStringLiteral("第[Page]页");
    t.Page = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    const QByteArray bytes = t.ToBytes();
    const TReportTemplate back = TReportTemplate::FromBytes(bytes);
    EXPECT_EQ(back.Header, t.Header);
    EXPECT_EQ(back.Footer, t.Footer);
    EXPECT_EQ(back.Page.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(back.Page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(back.Page.margins(QPageLayout::Millimeter), QMarginsF(5, 6, 7, 8));
    EXPECT_EQ(back.ToBytes(), bytes);  // saving again changes nothing
    // An existing head is reused and a missing one is added, never duplicated.
    EXPECT_EQ(QString::fromUtf8(bytes).count(QStringLiteral("<head>")), 1) << body.toStdString();
  }
  // Empty bytes decode to an empty template instead of failing.
  EXPECT_TRUE(TReportTemplate::FromBytes(QByteArray()).IsEmpty());
}

}  // namespace
