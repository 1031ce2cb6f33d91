#pragma once
// Reading spreadsheet workbooks for the import wizard, without any widget. A workbook is a list
// of sheets; the first row of a sheet gives the column names, the other rows the values: text as
// QString, numbers as double, booleans as bool, dates as QDateTime (QDate when the day has no
// time), empty cells as an invalid QVariant. A damaged or unknown file raises EError.
//
// A file is untrusted: a few bytes can name a cell a million rows down or far to the right, or
// list the same sheet many times. Cells are therefore collected sparsely while a sheet is read,
// and what is read at once is held within limits (below); more is refused with EError rather
// than allocated.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TSheet {
  QString Name;
  QStringList Columns;
  QVector<QVariantList> Rows;  // every row as wide as Columns
};

enum class TSheetFormat { Unknown, Xlsx, Xls };

// The format is told by the first bytes (zip package or OLE compound file), never by the name.
TSheetFormat DetectSheetFormat(const QByteArray& head);

// The names of the workbook's worksheets, in order, without reading their cells.
QStringList ReadSheetNames(const QString& path);
// One worksheet, by its position among ReadSheetNames.
TSheet ReadSheet(const QString& path, int index);
// Every worksheet; the limits hold for all of them together.
QVector<TSheet> ReadWorkbook(const QString& path);

namespace sheetreader {

// Sheets a workbook may list (each becomes an entry of the wizard's drop-down).
constexpr int kMaxSheets = 4096;
// Cells with content, over everything read at once.
constexpr qint64 kMaxCells = 2'000'000;
// Cells of the rows as handed out (each row padded to the titles' width). Up to kFreeGridCells a
// sheet is taken however empty it is; beyond that, at least one cell in every kMaxSpread must
// have content. The sheets of one read together stay within kMaxGridCells.
constexpr qint64 kFreeGridCells = 1'000'000;
constexpr qint64 kMaxSpread = 32;
constexpr qint64 kMaxGridCells = 4'000'000;

// What one read has taken so far, shared by the sheets of one call.
struct TBudget {
  qint64 Cells = 0;
  qint64 GridCells = 0;
};

// The cells of one sheet as they are read: only cells with a value are kept, in any order; a
// later value for the same position replaces an earlier one.
class TCellCollector {
public:
  TCellCollector(const QString& path, const QString& sheetName, TBudget& budget);
  // `row` and `column` are 0-based and already checked against the format's bounds.
  void Put(int row, int column, const QVariant& value);
  // The sheet: titles from row 0, rows up to the last one with content under a title.
  TSheet Finish();

private:
  struct TCell {
    qint32 Row;
    qint32 Column;
    QVariant Value;
  };
  QString path_, name_;
  TBudget& budget_;
  QVector<TCell> cells_;
};

// Whether a number format code shows a date or time (y/m/d/h/s outside quotes and brackets).
bool IsDateFormatCode(const QString& code);
// Whether a built-in number format id is a date or time (including the Chinese built-ins).
bool IsBuiltinDateFormat(int id);
// A serial day number of the 1900 (or 1904) date system as QDate/QDateTime.
QVariant SerialToDate(double serial, bool date1904);
[[noreturn]] void Fail(const QString& path, const QString& reason);
// The reasons given when a workbook holds more strings or sheets than can be read at once.
QString TooManyStrings();
QString TooManySheets();

}  // namespace sheetreader
