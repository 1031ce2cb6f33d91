// The spreadsheet readers behind the import wizard: the same workbook written as .xlsx and .xls
// must read as the same table of cells; damaged input must give EError.
#include "masterdata/sheetreader.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "data/errors.h"

namespace {

QString fixture(const QString& name) {
  return QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath("fixtures/" + name);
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

}  // namespace
