#include "tabular/xlsxexport.h"

#include <QFile>
#include <xlsxwriter.h>

#include "data/errors.h"

namespace {

// The workbook is closed on every path: closing is what frees it. A failed write removes the
// file afterwards.
class Workbook {
public:
  explicit Workbook(const QString& path) : path_(path), name_(QFile::encodeName(path)) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;  // rows go out as they are written: memory stays flat
    book_ = workbook_new_opt(name_.constData(), &options);
    if (!book_) throw EError(QStringLiteral("无法创建文件 %1.").arg(path));
  }
  ~Workbook() {
    if (book_) {
      workbook_close(book_);
      QFile::remove(path_);
    }
  }
  lxw_workbook* get() const { return book_; }
  void close() {
    lxw_workbook* b = book_;
    book_ = nullptr;
    const lxw_error e = workbook_close(b);
    if (e != LXW_NO_ERROR) {
      QFile::remove(path_);
      throw EError(QStringLiteral("无法写入文件 %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(e))));
    }
  }

private:
  QString path_;
  QByteArray name_;
  lxw_workbook* book_ = nullptr;
};

void check(lxw_error e) {
  if (e != LXW_NO_ERROR) throw EError(QStringLiteral("写入 Excel 文档失败: %1").arg(QString::fromUtf8(lxw_strerror(e))));
}

void writeCell(lxw_worksheet* sheet, int row, int column, const QString& text, lxw_format* format) {
  if (text.size() > kXlsxMaxCellChars)
    throw EError(QStringLiteral("第 %1 行第 %2 列的内容有 %3 个字符, 超过了 Excel 单元格的上限 %4 个字符, 无法导出.")
                     .arg(row + 1)
                     .arg(column + 1)
                     .arg(text.size())
                     .arg(kXlsxMaxCellChars));
  if (text.isEmpty()) return;  // an empty cell keeps the column's text format
  const QByteArray utf8 = text.toUtf8();
  check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format));
}

}  // namespace

QString XlsxSheetName(const QString& wanted) {
  QString name = wanted;
  for (QChar& c : name)
    if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
  name = name.trimmed();
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  if (name.size() > 31) name.truncate(31);
  if (name.size() && name.at(name.size() - 1).isHighSurrogate()) name.chop(1);
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

void WriteXlsxTextTable(const QString& path, const TXlsxTable& table) {
  const int columns = int(table.Header.size());
  if (columns > LXW_COL_MAX) throw EError(QStringLiteral("列数超过了 Excel 工作表的上限 %1 列, 无法导出.").arg(LXW_COL_MAX));
  if (table.RowCount + 1 > kXlsxMaxRows)
    throw EError(QStringLiteral("共有 %1 条记录, 超过了 Excel 工作表的上限 %2 行, 无法导出.")
                     .arg(table.RowCount)
                     .arg(kXlsxMaxRows - 1));
  // Written beside the target and renamed at the end: a failed export leaves an older file of
  // that name as it was and no half-written one.
  const QString part = path + QStringLiteral(".part");
  QFile::remove(part);
  Workbook book(part);
  const QByteArray sheetName = XlsxSheetName(table.SheetName).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName.constData());
  if (!sheet) throw EError(QStringLiteral("无法在 Excel 文档中建立工作表."));
  lxw_format* text = workbook_add_format(book.get());
  format_set_num_format(text, "@");

  // The exported columns carry the text format as whole columns, so that cells typed in below
  // the data stay text too. Columns right of the data are left alone: giving them the format made
  // every row three times slower to write.
  for (int c = 0; c < columns; ++c) {
    const double width = c < table.WidthsPx.size() && table.WidthsPx.at(c) > 0 ? table.WidthsPx.at(c) / 7.0
                                                                               : LXW_DEF_COL_WIDTH;
    check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, text));
  }

  for (int c = 0; c < columns; ++c) writeCell(sheet, 0, c, table.Header.at(c), text);
  for (int r = 0; r < table.RowCount; ++r)
    for (int c = 0; c < columns; ++c) writeCell(sheet, r + 1, c, table.Cell(r, c), text);
  book.close();
  QFile::remove(path);
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    throw EError(QStringLiteral("无法写入文件 %1.").arg(path));
  }
}
