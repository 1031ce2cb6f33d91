#pragma once
// Reading spreadsheet workbooks for the import wizard, without any widget. A workbook becomes a
// list of sheets; the first row of a sheet gives the column names, the other rows the values:
// text as QString, numbers as double, booleans as bool, dates as QDateTime (QDate when the day
// has no time), empty cells as an invalid QVariant. A damaged or unknown file raises EError.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TSheet {
  QString Name;
  QStringList Columns;
  QVector<QVariantList> Rows;
};

enum class TSheetFormat { Unknown, Xlsx, Xls };

// The format is told by the first bytes (zip package or OLE compound file), never by the name.
TSheetFormat DetectSheetFormat(const QByteArray& head);

QVector<TSheet> ReadWorkbook(const QString& path);

namespace sheetreader {
// Shared by both readers: a grid of cells (row by row, ragged) becomes a TSheet.
TSheet MakeSheet(const QString& path, const QString& name, QVector<QVariantList> grid);
// Whether a number format code shows a date or time (y/m/d/h/s outside quotes and brackets).
bool IsDateFormatCode(const QString& code);
// Whether a built-in number format id is a date or time (including the Chinese built-ins).
bool IsBuiltinDateFormat(int id);
// A serial day number of the 1900 (or 1904) date system as QDate/QDateTime.
QVariant SerialToDate(double serial, bool date1904);
[[noreturn]] void Fail(const QString& path, const QString& reason);
}  // namespace sheetreader
