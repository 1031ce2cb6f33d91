#pragma once
// Writing a table of texts as an .xlsx workbook (one sheet, a header row, then the rows), every
// cell in the text format so that codes like "0012" stay as typed. Used by the grids' Excel
// export and the reports' line export.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TXlsxTable {
  QString SheetName;         // made acceptable by XlsxSheetName
  QStringList Header;        // first row; its length is the number of columns
  QList<int> WidthsPx;       // optional column widths in screen pixels
  int RowCount = 0;          // rows after the header
  std::function<QString(int row, int column)> Cell;
};

// Writes `table` to `path` (replacing an existing file). Raises EError with a message for the
// user when the workbook cannot be written or a value does not fit into a cell (more than 32,767
// characters) or the rows do not fit into a sheet; no half-written file is left behind and an
// existing file stays as it was.
void WriteXlsxTextTable(const QString& path, const TXlsxTable& table);

// A sheet name the format accepts: at most 31 characters, none of []:*?/\, not starting or ending
// with an apostrophe; "Sheet1" when nothing is left.
QString XlsxSheetName(const QString& wanted);

inline constexpr int kXlsxMaxCellChars = 32767;
inline constexpr int kXlsxMaxRows = 1048576;
