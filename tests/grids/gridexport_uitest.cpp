// The grids' exports: the web page byte for byte in GBK, the Excel workbook read back with an
// independent reader, and their messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "data/errors.h"
#include "gridtestdata.h"
#include "testsupport/scriptedprompter.h"
#include "tabular/xlsxexport.h"
#include "ui/base/help.h"
#include "ui/grids/qxdbgrid.h"
#include "ui/grids/qxgridcx.h"

namespace {

// The page is written in GBK, so the expected bytes are given as hex.
QByteArray gbk(const char* hex) { return QByteArray::fromHex(hex); }

// Every cell is a nowrap td on its own line, with &nbsp; after the content.
QByteArray td(const QByteArray& content) { return "<td nowrap>" + content + "&nbsp;</td>\r\n"; }

// The page says it is GBK: a browser left to guess takes it for UTF-8.
const QByteArray kHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\r\n"
    "<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n";
const QByteArray kTail = "</table>\r\n</body>\r\n</html>\r\n";

class GridExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each opened URL is recorded, and the result is openerWorks, so a test can act as if no
    // program opens the file.
    previousOpener = SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return openerWorks;
    });
  }
  void TearDown() override { SetUrlOpener(previousOpener); }
  QString path(const QString& name) const { return dir.filePath(name); }
  // A missing or unreadable file reads as empty bytes.
  static QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  ScriptedPrompter prompter;
  UrlOpener previousOpener;
  QList<QUrl> opened;
  bool openerWorks = true;
  // Two columns shown; values with markup characters and a character GBK cannot hold.
  std::unique_ptr<TDataSet> ds = gridtest::products({{"A<1", "螺丝😀", 5, 1.5}, {"B&2", "螺母", 7, 0.25}});
  // Qty and Price are marked False, and the page holds only the code and name columns.
  const QString twoColumns = QStringLiteral("Qty=False64\r\nPrice=False80\r\n");
};

TEST_F(GridExportTest, HtmlIsGbkWithEscapedCellsOneTagPerLine) {
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  grid.SetLayout(twoColumns);
  prompter.files.enqueue(path("list.html"));
  // OK on the note about the replaced character and Cancel on the open question, so nothing is
  // opened.
  prompter.answers << Prompter::Ok << Prompter::Cancel;  // the note on the replaced character, the question
  grid.ExportToHtml();

  // < and & are escaped. The character GBK cannot hold becomes a numeric character reference, and
  // one note counts it.
  const QByteArray expected = kHead + td(gbk("bbf5bac5")) + td(gbk("c6b7c3fb")) + "</tr>\r\n" +  // 货号 品名
                              "<tr>\r\n" + td("A&lt;1") + td(gbk("c2ddcbbf") + "&#128512;") + "</tr>\r\n" +
                              "<tr>\r\n" + td("B&amp;2") + td(gbk("c2ddc4b8")) + "</tr>\r\n" + kTail;
  EXPECT_EQ(read(path("list.html")), expected);
  ASSERT_EQ(prompter.shown.size(), 2);
  EXPECT_TRUE(prompter.shown.at(0).text.contains(QStringLiteral("有 1 个字符不能用 GBK 编码保存")));
  EXPECT_EQ(prompter.shown.at(1).text, QStringLiteral("\r\n导出成功,是否现在就打开?    "));
  EXPECT_EQ(prompter.shown.at(1).buttons, Prompter::Ok | Prompter::Cancel);
  EXPECT_TRUE(opened.isEmpty());
}

// The empty list still gets its header row. No answer is queued, and the opener is called with the
// file.
TEST_F(GridExportTest, HtmlOfAnEmptyListOnTheSecondKindAndOpening) {
  auto empty = gridtest::products({});
  TqxGridcx grid;
  grid.SetDataSet(empty.get());
  grid.SetLayout(QStringLiteral("ProductCode=True80\r\n"));
  prompter.files.enqueue(path("empty.htm"));
  grid.ExportToHtml();  // OK: opens the file
  EXPECT_EQ(read(path("empty.htm")), kHead + td(gbk("bbf5bac5")) + "</tr>\r\n" + kTail);
  EXPECT_EQ(prompter.LastText(), QStringLiteral("导出成功, 共 0 条记录,是否现在就打开?    "));
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(path("empty.htm"))});
}

TEST_F(GridExportTest, HtmlCancelledOrUnwritable) {
  TqxDBGrid grid;
  grid.SetDataSet(ds.get());
  // No file is queued, so the save dialog returns empty and the export stops silently.
  grid.ExportToHtml();  // the save dialog was cancelled
  EXPECT_TRUE(prompter.shown.isEmpty());
  prompter.files.enqueue(path("no/such/folder/x.html"));
  // A path in a missing folder throws EError, and no message is shown.
  EXPECT_THROW(grid.ExportToHtml(), EError);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

// ---------------------------------------------------------------- Excel

// The workbook as Debian's openpyxl reads it: sheet title, cell values, number formats used.
QJsonObject readWorkbook(const QString& file) {
  // openpyxl reads the file and prints JSON with the sheet title, every cell value and the sorted
  // set of number formats in use.
  const char* script =
      "import json, sys, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "ws = wb.active\n"
      "rows = [[c.value for c in row] for row in ws.iter_rows()]\n"
      "formats = sorted({c.number_format for row in ws.iter_rows() for c in row})\n"
      "print(json.dumps({'title': ws.title, 'rows': rows, 'formats': formats}))\n";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), file});
  // On timeout or a failing script, stderr goes into the failure and an empty object is returned,
  // so the checks after it fail.
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << python.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray row(std::initializer_list<const char*> cells) {
  QJsonArray out;
  for (const char* c : cells) out << QString::fromUtf8(c);
  return out;
}

// "0012" keeps its zeros and the numbers come back as strings because every cell is text: "@" is
// the only format. The hidden ProductName is left out.
TEST_F(GridExportTest, ExcelHoldsTheVisibleColumnsAsText) {
  auto list = gridtest::products({{"0012", "螺丝", 5, 1.5}, {"B02", "", 7, 0.25}});
  TqxDBGrid grid;
  grid.setWindowTitle(QStringLiteral("产品/列表"));
  grid.SetDataSet(list.get());
  grid.SetLayout(QStringLiteral("ProductName=False64\r\n"));
  grid.ExportToExcel();
  ASSERT_EQ(opened.size(), 1);
  const QString file = opened.at(0).toLocalFile();
  EXPECT_TRUE(file.endsWith(QStringLiteral(".xlsx")));
  const QJsonObject book = readWorkbook(file);
  // The "/" in the window title becomes "_" in the sheet title.
  EXPECT_EQ(book.value("title").toString(), QStringLiteral("产品_列表"));
  const QJsonArray expected = {row({"货号", "数量", "单价"}), row({"0012", "5", "1.5"}), row({"B02", "7", "0.25"})};
  EXPECT_EQ(book.value("rows").toArray(), expected);
  EXPECT_EQ(book.value("formats").toArray(), QJsonArray{QStringLiteral("@")});
  EXPECT_TRUE(prompter.shown.isEmpty());
  QFile::remove(file);
}

// Without a program for workbooks the written file is all the operator gets: it is kept, saved
// where the operator chooses, and the message says where it is.
TEST_F(GridExportTest, ExcelWithoutAProgramToOpenItIsKeptWhereTheOperatorSays) {
  // The opener reports failure, as if no program for workbooks were there.
  openerWorks = false;
  {
    QFile older(path("older.xlsx"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
  }
  const struct {
    const char* name;
    QString chosen;  // what the save dialog returns; empty: cancelled
    bool savedThere;
    const char* message;  // <chosen> and <written> stand for the two places
  } cases[] = {
      {"saved", path("book.xlsx"), true, "导出的文件已保存为 <chosen>"},
      {"replacing an older file", path("older.xlsx"), true, "导出的文件已保存为 <chosen>"},
      {"cancelled", QString(), false, "导出的文件保存在 <written>"},
      {"folder missing", path("no/such/folder/book.xlsx"), false, "不能保存为 <chosen>, 导出的文件保存在 <written>"},
  };
  for (const auto& c : cases) {
    prompter.shown.clear();
    opened.clear();
    prompter.files.enqueue(c.chosen);
    TqxGridcx grid;
    grid.SetDataSet(ds.get());
    grid.SetLayout(QStringLiteral("ProductCode=True80\r\n"));
    grid.ExportToExcel();
    // The save dialog is offered in every case, cancel included.
    EXPECT_TRUE(prompter.files.isEmpty()) << c.name;  // the save dialog was offered
    ASSERT_EQ(opened.size(), 1) << c.name;
    const QString written = opened.at(0).toLocalFile();
    // The workbook should end up at the chosen path when saving there worked, and otherwise where
    // it was written.
    const QString kept = c.savedThere ? c.chosen : written;
    const QString expected = QStringLiteral("Excel 没有正确安装!\r\n") +
                             QString::fromUtf8(c.message)
                                 .replace(QStringLiteral("<chosen>"), c.chosen)
                                 .replace(QStringLiteral("<written>"), written);
    EXPECT_EQ(prompter.Texts(), QStringList{expected}) << c.name;
    // The written file is gone only when it was saved at the chosen place.
    EXPECT_EQ(QFile::exists(written), !c.savedThere) << c.name;
    const QJsonArray rows = readWorkbook(kept).value("rows").toArray();
    EXPECT_EQ(rows.size(), 3) << c.name;  // the title row and both products
    QFile::remove(kept);
  }
}

// A cell one character over kXlsxMaxCellChars throws EError. Both the older file and the folder
// stay as they were.
TEST_F(GridExportTest, ExcelRefusesOverlongCellsAndKeepsAnOlderFile) {
  const QString file = path("book.xlsx");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  TXlsxTable table;
  table.Header = QStringList{QStringLiteral("备注")};
  table.RowCount = 2;
  table.Cell = [](int r, int) { return QString(r == 0 ? 10 : kXlsxMaxCellChars + 1, QLatin1Char('x')); };
  try {
    WriteXlsxTextTable(file, table);
    ADD_FAILURE() << "an overlong cell was written";
  } catch (const EError& e) {
    // The message gives the limit.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("32767"))) << e.Message().toStdString();
  }
  EXPECT_EQ(read(file), QByteArray("older"));
  // Only book.xlsx is left, so no partly written file remains.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});

  table.Cell = [](int r, int) { return QString(r == 0 ? 1 : kXlsxMaxCellChars, QLatin1Char('y')); };
  // At exactly kXlsxMaxCellChars the file is written. at(2) is the second data row after the
  // header.
  WriteXlsxTextTable(file, table);  // the longest cell that fits
  EXPECT_EQ(readWorkbook(file).value("rows").toArray().at(2).toArray().at(0).toString().size(), kXlsxMaxCellChars);
}

}  // namespace
