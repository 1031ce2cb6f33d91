// The spreadsheet readers behind the import wizard: the same workbook written as .xlsx and .xls
// must read as the same table of cells; damaged input must give EError, and so must a small file
// that would take far more memory than it is worth.
#include "masterdata/sheetreader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "data/errors.h"
#include "import/xlsxpackage.h"

namespace {

QString fixture(const QString& name) {
  return QDir(QStringLiteral(MOCHUAN_TESTS_DIR)).filePath("import/fixtures/" + name);
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  return path;
}

std::string show(const QVariant& v) {
  return (QString(v.typeName() ? v.typeName() : "invalid") + ":" + v.toString()).toStdString();
}

struct TCellCase {
  int Row;
  int Column;
  QVariant Xlsx;
  QVariant Xls;
};

const QString kLong = QString("墨川").repeated(4500) + "尾";

const QVector<TCellCase> kCells = {
    {0, 0, "A001", "A001"},
    {0, 1, "螺丝 M3", "螺丝 M3"},
    {0, 2, 12.0, 12.0},
    {0, 3, QDate(2024, 3, 15), QDate(2024, 3, 15)},
    {0, 4, QDateTime(QDate(2024, 3, 15), QTime(8, 30)),
     QDateTime(QDate(2024, 3, 15), QTime(8, 30))},
    {0, 5, 24.0, 24.0},  // formula: the cached result
    {0, 6, true, true},
    {0, 7, "第一行", "第一行"},
    {1, 1, "内联", QVariant()},  // inline rich text with a reading in .xlsx, empty in .xls
    {1, 2, 3.25, 3.25},          // a quoted "d" in the format is no date
    {1, 3, QDate(1999, 12, 31), QDate(1999, 12, 31)},
    {1, 4, QDateTime(QDate(2000, 1, 1), QTime(23, 59)),
     QDateTime(QDate(2000, 1, 1), QTime(23, 59))},
    {1, 5, QVariant(), QVariant()},
    {1, 6, false, false},
    {2, 0, QVariant(), QVariant()},  // the empty row in the middle stays
    {3, 0, "A004", "A004"},
    {3, 3, QVariant(), QVariant()},
    {3, 7, "稀疏", "稀疏"},
};

class ReadFixture : public testing::TestWithParam<const char*> {};

TEST_P(ReadFixture, GivesSheetsColumnsAndTypedCells) {
  const bool isXlsx = QString(GetParam()).endsWith(".xlsx");
  const QVector<TSheet> sheets = ReadWorkbook(fixture(GetParam()));
  ASSERT_EQ(sheets.size(), 2);
  const TSheet& s = sheets[0];
  EXPECT_EQ(s.Name, "物料");
  EXPECT_EQ(s.Columns,
            QStringList({"编码", "名称", "数量", "日期", "时间", "公式", "启用", "备注"}));
  ASSERT_EQ(s.Rows.size(), 4);
  for (const QVariantList& row : s.Rows) EXPECT_EQ(row.size(), 8);
  for (const TCellCase& c : kCells) {
    const QVariant want = isXlsx ? c.Xlsx : c.Xls;
    const QVariant got = s.Rows[c.Row][c.Column];
    EXPECT_EQ(got.typeId(), want.typeId()) << c.Row << "," << c.Column << " " << show(got);
    EXPECT_EQ(got, want) << c.Row << "," << c.Column << " " << show(got) << " want " << show(want);
  }
  EXPECT_EQ(sheets[1].Name, "长文本");
  EXPECT_EQ(sheets[1].Columns, QStringList({"文本"}));  // .xlsx: shared rich text, reading skipped
  ASSERT_EQ(sheets[1].Rows.size(), 1);
  EXPECT_EQ(sheets[1].Rows[0].value(0).toString(), kLong);  // .xls: continued across CONTINUE
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadFixture, testing::Values("materials.xlsx", "materials.xls"));

// 1904 date system; a cell far to the right (AB → 28th column); in .xls a stream this short lives
// in the compound file's mini stream.
class ReadSmallFixture : public testing::TestWithParam<const char*> {};

TEST_P(ReadSmallFixture, Uses1904DatesAndPlacesSparseCells) {
  const QVector<TSheet> sheets = ReadWorkbook(fixture(GetParam()));
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].Name, "小表");
  ASSERT_EQ(sheets[0].Columns.size(), 28);
  EXPECT_EQ(sheets[0].Columns[0], "日期");
  EXPECT_EQ(sheets[0].Columns[1], "");
  EXPECT_EQ(sheets[0].Columns[27], "数");
  ASSERT_EQ(sheets[0].Rows.size(), 1);
  EXPECT_EQ(sheets[0].Rows[0][0], QVariant(QDate(2024, 1, 2))) << show(sheets[0].Rows[0][0]);
  EXPECT_FALSE(sheets[0].Rows[0][1].isValid());
  EXPECT_EQ(sheets[0].Rows[0][27], QVariant(7.0));
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadSmallFixture,
                         testing::Values("small1904.xlsx", "small1904.xls"));

TEST(SheetFormat, IsToldByTheFirstBytesNotTheName) {
  QTemporaryDir dir;
  const QString disguised = writeTemp(dir, "really-xls.xlsx", fileBytes(fixture("materials.xls")));
  EXPECT_EQ(ReadWorkbook(disguised).value(0).Name, "物料");
  const QString other = writeTemp(dir, "really-xlsx.xls", fileBytes(fixture("materials.xlsx")));
  EXPECT_EQ(ReadWorkbook(other).value(0).Name, "物料");
}

TEST(SheetFormat, DateFormatCodes) {
  const QVector<QPair<QString, bool>> cases = {
      {"yyyy-mm-dd", true},       {"h:mm", true},
      {"[h]:mm", true},           {"[$-F800]dddd", true},
      {"General", false},         {"0.00", false},
      {"0.00\"d\"", false},       {"[Red]0.00", false},
      {"0.0E+00", false},         {"#,##0;[Red]-#,##0", false},
      {"yyyy\"年\"m\"月\"", true}};
  for (const auto& [code, isDate] : cases)
    EXPECT_EQ(sheetreader::IsDateFormatCode(code), isDate) << code.toStdString();
}

// A damaged or unknown file is an EError naming the file, never a crash or a hang.
TEST(DamagedFile, GivesEError) {
  QTemporaryDir dir;
  const QByteArray xlsx = fileBytes(fixture("materials.xlsx"));
  const QByteArray xls = fileBytes(fixture("materials.xls"));
  // A byte inside the deflated workbook part (after its local header's name): the checksum or
  // the inflater fails.
  QByteArray flipped = xlsx;
  const int part = flipped.indexOf("xl/workbook.xml");
  ASSERT_GT(part, 0);
  flipped[part + 20] = char(flipped[part + 20] ^ 0x55);
  QByteArray random(4000, '\0');
  QRandomGenerator gen(42);
  for (char& c : random) c = char(gen.bounded(256));
  const QVector<QPair<const char*, QByteArray>> cases = {
      {"truncated xlsx", xlsx.left(xlsx.size() / 2)},
      {"truncated xls", xls.left(xls.size() / 2)},
      {"xls header only", xls.left(512)},
      {"flipped xlsx", flipped},
      {"random bytes", random},
      {"zip magic + random", QByteArray("PK\x03\x04", 4) + random},
      {"ole magic + random", xls.left(8) + random},
      {"empty", QByteArray()},
  };
  for (const auto& [label, data] : cases) {
    const QString path = writeTemp(dir, "damaged.xlsx", data);
    try {
      ReadWorkbook(path);
      ADD_FAILURE() << label << ": no error";
    } catch (const EError& e) {
      EXPECT_TRUE(e.Message().startsWith("无法读取文件 ")) << label << ": " << e.what();
    }
  }
  EXPECT_THROW(ReadWorkbook(dir.filePath("missing.xls")), EError);
}

// ---- hostile workbooks

// A hostile package in the temporary folder, under a name of its own.
QString xlsxPackage(const QTemporaryDir& dir, const QByteArray& sheetXml, int listed = 1,
                    const QByteArray& sharedStrings = QByteArray()) {
  static int serial = 0;
  return WriteXlsxPackage(dir.filePath(QString("hostile%1.xlsx").arg(++serial)), {sheetXml}, QList<int>(listed, 0),
                          sharedStrings);
}

// The most memory the process has held so far, in megabytes.
qint64 peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::string messageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const EError& e) {
    return e.Message().toStdString();
  }
  return "(no error)";
}

// Positions are checked, not trusted; a title far to the right with a cell far down is refused
// by its size before the rows are laid out, so the attempt costs next to nothing.
TEST(HostileWorkbook, IsRefusedWithoutTakingMemory) {
  QTemporaryDir dir;
  const QByteArray title = "<row r=\"1\">" + TextCell("A1", "编码") + "</row>";
  struct Case {
    const char* Label;
    QByteArray Rows;
    const char* Reason;
  };
  const QVector<Case> cases = {
      {"title at XFD, a cell in row 1220", FarTitleAndFarCell(), "工作表“表1”的范围有 1220 行 16384 列, 其中只有 3 个单元格有内容"},
      {"row 0 would land on the titles", title + "<row r=\"0\"><c t=\"inlineStr\"><is><t>覆盖</t></is></c></row>",
       "单元格位置无效 (0)"},
      {"row number past the last row", title + "<row r=\"2147483647\"></row><row><c><v>1</v></c></row>",
       "单元格位置无效 (2147483647)"},
      {"row number that would overflow", title + "<row r=\"-2147483648\"><c><v>1</v></c></row>",
       "单元格位置无效 (-2147483648)"},
      {"the last row, then one more", title + "<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>1</v></c></row>",
       "单元格位置无效 (行号过大)"},
      {"cell in row 0", title + "<row r=\"2\"><c r=\"B0\"><v>1</v></c></row>", "单元格位置无效 (B0)"},
      {"cell past the last column", title + "<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>", "单元格位置无效 (XFE2)"},
      {"four letters", title + "<row r=\"2\"><c r=\"AAAA2\"><v>1</v></c></row>", "单元格位置无效 (AAAA2)"},
      {"negative row", title + "<row r=\"2\"><c r=\"A-2\"><v>1</v></c></row>", "单元格位置无效 (A-2)"},
      {"cell without a row", "<c><v>1</v></c>" + title, "单元格位置无效 (没有行号或列号过大)"},
      {"cell after the last column", title + "<row r=\"2\"><c r=\"XFD2\"><v>1</v></c><c><v>2</v></c></row>",
       "单元格位置无效 (没有行号或列号过大)"},
  };
  const qint64 before = peakMegabytes();
  for (const Case& c : cases) {
    const QString path = xlsxPackage(dir, c.Rows);
    EXPECT_LT(QFileInfo(path).size(), 2048) << c.Label;
    const std::string message = messageOf([&] { ReadSheet(path, 0); });
    EXPECT_NE(message.find(c.Reason), std::string::npos) << c.Label << ": " << message;
    EXPECT_EQ(messageOf([&] { ReadWorkbook(path); }), message) << c.Label;
  }
  // A .xls of a few kilobytes: a title in the last column and a cell in the last row.
  EXPECT_NE(messageOf([] { ReadWorkbook(fixture("farrow.xls")); })
                .find("工作表“远”的范围有 65536 行 256 列, 其中只有 3 个单元格有内容"),
            std::string::npos);
  EXPECT_EQ(ReadSheetNames(fixture("farrow.xls")), QStringList{"远"});
  EXPECT_LT(peakMegabytes() - before, 100);
}

// A workbook may list one worksheet many times: each read alone fits, all of them together do
// not, and only the one asked for is read.
TEST(HostileWorkbook, ASheetListedManyTimesIsReadOnlyWhenChosen) {
  QTemporaryDir dir;
  const QString path = xlsxPackage(dir, TenTitlesAndAFarCell(), 20);
  const QStringList names = ReadSheetNames(path);
  ASSERT_EQ(names.size(), 20);
  EXPECT_EQ(names.last(), "表20");
  const TSheet last = ReadSheet(path, 19);
  EXPECT_EQ(last.Name, "表20");
  EXPECT_EQ(last.Columns.size(), 10);
  ASSERT_EQ(last.Rows.size(), 99999);
  EXPECT_EQ(last.Rows.last().value(0), QVariant("末"));
  const std::string all = messageOf([&] { ReadWorkbook(path); });
  EXPECT_NE(all.find("超过了一次能读入的 4000000 个单元格"), std::string::npos) << all;
  EXPECT_NE(messageOf([&] { ReadSheet(path, 20); }).find("没有第 21 个工作表"), std::string::npos);
}

// Five bytes a string, deflated to almost nothing: the count is held, not the bytes.
TEST(HostileWorkbook, TooManySharedStringsAreRefused) {
  QTemporaryDir dir;
  const QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                             QByteArray("<si/>").repeated(int(sheetreader::kMaxCells) + 1) + "</sst>";
  const QString path = xlsxPackage(dir, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", 1, strings);
  EXPECT_NE(messageOf([&] { ReadSheet(path, 0); }).find("文字超过 2000000 段"), std::string::npos);
}

}  // namespace
