// The exporter's files byte for byte: the four formats over a fixture with Chinese text, a comma,
// a quote, a line break, a null, dates and floats; characters GBK cannot hold; the file helpers.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "data/errors.h"
#include "tabular/exportfixture.h"
#include "tabular/textexport.h"

namespace {

// Each test gets the export fixture filled again by SetUp, so changes to filters, sorting or
// records stay inside one test.
class TextExportTest : public ::testing::Test {
protected:
  void SetUp() override { FillExportFixture(ds); }

  // Writes into an in-memory buffer, with captions made from the same field list, and returns the
  // raw bytes. The optional result receives WriteExport's counts.
  QByteArray exported(TExportFormat format, const QList<int>& fields, TExportResult* result = nullptr) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const TExportResult r = WriteExport(ds, fields, ExportCaptions(ds, fields), format, buffer);
    if (result) *result = r;
    return buffer.data();
  }

  TDataSet ds;
  // The indices of all five fixture fields, in fixture order.
  const QList<int> all{0, 1, 2, 3, 4};
};

// Every line ends with a separator before "\r\n", including the header. The expected text is
// encoded with Gbk before the bytes are compared.
TEST_F(TextExportTest, TextFormatsQuoteOnlyWhatWouldBreakALine) {
  struct Case {
    TExportFormat format;
    const char* expected;
  };
  // txt and xls are the same tab separated text; a value is quoted only when it holds the
  // separator or a line break (or, with tabs, starts with a quote).
  const char* tabText =
      "编码\t名称\t单价\t日期\t备注\t\r\n"
      "A1\t螺钉,M6\t1.5\t2005-03-01\t他说\"好\"\t\r\n"
      "B2\t\t0.25\t\t\"第一行\r\n第二行\"\t\r\n"
      "C3\t笑?\t100\t2024-12-31 08:30:00\t<b>&amp;\t\r\n";
  const Case cases[] = {
      {TExportFormat::Text, tabText},
      {TExportFormat::Excel, tabText},
      {TExportFormat::Csv,
       "编码,名称,单价,日期,备注,\r\n"
       "A1,\"螺钉,M6\",1.5,2005-03-01,\"他说\"\"好\"\"\",\r\n"
       "B2,,0.25,,\"第一行\r\n第二行\",\r\n"
       "C3,笑?,100,2024-12-31 08:30:00,<b>&amp;,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    TExportResult result;
    EXPECT_EQ(exported(c.format, all, &result), Gbk(QString::fromUtf8(c.expected)));
    // Rows counts the three data rows, not the header.
    EXPECT_EQ(result.Rows, 3);
    EXPECT_EQ(result.Unencodable, 1);  // the emoji, written as '?'
  }
}

// Only fields 1 and 4 are exported. Each cell ends with &nbsp;, so B2's empty name still fills a
// cell. A line break becomes <br>, and the character GBK lacks is written as a numeric reference,
// which is why nothing is unencodable.
TEST_F(TextExportTest, HtmlEscapesValuesAndKeepsEveryCharacter) {
  TExportResult result;
  const QByteArray bytes = exported(TExportFormat::Html, {1, 4}, &result);
  const char* expected =
      "<html>\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\r\n"  // else read as UTF-8
      "<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
      "<td nowrap>名称&nbsp;</td>\r\n<td nowrap>备注&nbsp;</td>\r\n</tr>\r\n"
      "<tr>\r\n<td nowrap>螺钉,M6&nbsp;</td>\r\n<td nowrap>他说&quot;好&quot;&nbsp;</td>\r\n</tr>\r\n"
      "<tr>\r\n<td nowrap>&nbsp;</td>\r\n<td nowrap>第一行<br>第二行&nbsp;</td>\r\n</tr>\r\n"
      "<tr>\r\n<td nowrap>笑&#128512;&nbsp;</td>\r\n<td nowrap>&lt;b&gt;&amp;amp;&nbsp;</td>\r\n</tr>\r\n"
      "</table>\r\n</body>\r\n</html>\r\n";
  EXPECT_EQ(bytes, Gbk(QString::fromUtf8(expected)));
  EXPECT_EQ(result.Unencodable, 0);
  EXPECT_TRUE(bytes.contains(QByteArray::fromHex("c3fbb3c6")));  // 名称 in GBK
}

// The filter drops C3 (price 100) and the sort puts B2 (0.25) before A1 (1.5). The field list {2,
// 0} puts the price column before the code column.
TEST_F(TextExportTest, ChosenFieldsInChosenOrderOverTheVisibleRows) {
  ds.SetFilter(QStringLiteral("Price < 50"));
  ds.SetFiltered(true);
  ds.SetSort(QStringLiteral("Price"));
  EXPECT_EQ(exported(TExportFormat::Csv, {2, 0}), Gbk(QStringLiteral("单价,编码,\r\n0.25,B2,\r\n1.5,A1,\r\n")));
}

// A filter that matches no row leaves only the header line.
TEST_F(TextExportTest, EmptyDataSetWritesTheHeaderOnly) {
  ds.SetFilter(QStringLiteral("Code = 'none'"));
  ds.SetFiltered(true);
  TExportResult result;
  EXPECT_EQ(exported(TExportFormat::Text, {0}, &result), Gbk(QStringLiteral("编码\t\r\n")));
  EXPECT_EQ(result.Rows, 0);
}

// The last record is being edited when the export starts. The export posts the edit, so Z9 is on
// the last line, and it stays on record 3 of 3.
TEST_F(TextExportTest, PendingEditIsPostedAndTheCurrentRecordStays) {
  ds.Last();
  ds.Edit();
  ds.FieldByName("Code")->SetValue(QStringLiteral("Z9"));
  const QByteArray bytes = exported(TExportFormat::Csv, {0});
  EXPECT_TRUE(bytes.endsWith("Z9,\r\n"));
  EXPECT_EQ(ds.State(), TDataSetState::Browse);
  EXPECT_EQ(ds.RecNo(), 3);
}

// With 9000 rows, progress is reported at 4000 and 8000 only; a callback that returns true lets
// the export go on. 9001 line breaks are the header plus one per row.
TEST_F(TextExportTest, ProgressIsReportedAndCancelLeavesTheOldFileAlone) {
  TDataSet big;
  big.AddField(TFieldType::Integer, "N");
  big.CreateDataSet();
  big.BeginLoad();
  for (int i = 0; i < 9000; ++i) big.LoadInt(big.NewLoadRow(), 0, i);
  big.EndLoad();

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.csv"));
  QList<int> seen;
  ExportToFile(big, {0}, {QStringLiteral("N")}, TExportFormat::Csv, file, [&](int done, int total) {
    EXPECT_EQ(total, 9000);
    seen << done;
    return true;
  });
  EXPECT_EQ(seen, (QList<int>{4000, 8000}));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray complete = f.readAll();
  f.close();
  EXPECT_EQ(complete.count('\n'), 9001);

  // The cancelled export writes Html, so any write to the file would change its bytes. A callback
  // that returns false ends the export with EAbort.
  EXPECT_THROW(ExportToFile(big, {0}, {QStringLiteral("N")}, TExportFormat::Html, file, [](int, int) { return false; }),
               EAbort);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), complete);  // the cancelled export did not touch it
}

// The folder no/such does not exist, and the export raises rather than creating it.
TEST_F(TextExportTest, UnwritableFileRaises) {
  QTemporaryDir dir;
  EXPECT_THROW(ExportToFile(ds, {0}, {QStringLiteral("X")}, TExportFormat::Csv, dir.filePath("no/such/a.csv")), EError);
}

// The caption and the dialog filter of a format differ in spacing. The Html filter lists both
// *.htm and *.html, while the default extension is html.
TEST(ExportFormats, TableFiltersAndExtensions) {
  struct Case {
    TExportFormat format;
    const char* caption;
    const char* dialogFilter;
    const char* ext;
  };
  const Case cases[] = {
      {TExportFormat::Text, "文本文件 (*.txt)", "文本文件(*.txt)", "txt"},
      {TExportFormat::Excel, "Microsoft Excel电子表格 (*.xls)", "Microsoft Excel 电子表格 (*.xls)", "xls"},
      {TExportFormat::Html, "网页 (*.html)", "网页文件(*.htm *.html)", "html"},
      {TExportFormat::Csv, "CSV文件 (*.csv)", "CSV文件(*.csv)", "csv"},
  };
  for (const Case& c : cases) {
    const TExportFormatInfo& info = ExportFormatInfo(c.format);
    EXPECT_EQ(info.Caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(FileDialogFilter(info.DialogFilter), QString::fromUtf8(c.dialogFilter));
    EXPECT_EQ(info.DefaultExt, QLatin1String(c.ext));
  }
}

// Only the part after the last dot of the file name is replaced: the dot in the folder x.y is
// ignored, and a name with no dot gets the extension added.
TEST(ExportFormats, ChangeFileExt) {
  const char* cases[][3] = {
      {"d:\\a.txt", "html", "d:\\a.html"},
      {"/tmp/x.y/a", "csv", "/tmp/x.y/a.csv"},
      {"/tmp/a.b.txt", "xls", "/tmp/a.b.xls"},
      {"a", "txt", "a.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(QString::fromUtf8(c[0]), QLatin1String(c[1])), QString::fromUtf8(c[2]));
}

}  // namespace
