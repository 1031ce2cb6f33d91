#include "masterdata/sheetreader.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

#include "data/errors.h"
#include "masterdata/xlsreader.h"
#include "masterdata/xlsxreader.h"

TSheetFormat DetectSheetFormat(const QByteArray& head) {
  static const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (head.startsWith(ole)) return TSheetFormat::Xls;
  if (head.startsWith(QByteArray("PK\x03\x04", 4))) return TSheetFormat::Xlsx;
  return TSheetFormat::Unknown;
}

QVector<TSheet> ReadWorkbook(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) sheetreader::Fail(path, file.errorString());
  const QByteArray head = file.read(8);
  file.close();
  switch (DetectSheetFormat(head)) {
    case TSheetFormat::Xlsx:
      return ReadXlsxWorkbook(path);
    case TSheetFormat::Xls: {
      if (!file.open(QIODevice::ReadOnly)) sheetreader::Fail(path, file.errorString());
      return ReadXlsWorkbook(file.readAll(), path);
    }
    case TSheetFormat::Unknown:
      break;
  }
  sheetreader::Fail(path, "不是 Excel 工作簿");
}

namespace sheetreader {

void Fail(const QString& path, const QString& reason) {
  throw EError(QString("无法读取文件 %1: %2").arg(path, reason));
}

static bool isEmptyRow(const QVariantList& row) {
  for (const QVariant& v : row)
    if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty())) return false;
  return true;
}

TSheet MakeSheet(const QString& path, const QString& name, QVector<QVariantList> grid) {
  TSheet sheet;
  sheet.Name = name;
  while (!grid.isEmpty() && isEmptyRow(grid.last())) grid.removeLast();
  if (grid.isEmpty()) return sheet;
  for (const QVariant& v : grid.first()) sheet.Columns << v.toString().trimmed();
  while (!sheet.Columns.isEmpty() && sheet.Columns.last().isEmpty()) sheet.Columns.removeLast();
  const int width = sheet.Columns.size();
  // Every row is padded to the header's width; a damaged file must not blow that up.
  if (qint64(width) * grid.size() > 20'000'000) Fail(path, QString("工作表 %1 过大").arg(name));
  for (int r = 1; r < grid.size(); ++r) {
    QVariantList row = grid[r];
    if (row.size() > width) row.erase(row.begin() + width, row.end());
    while (row.size() < width) row << QVariant();
    sheet.Rows << row;
  }
  return sheet;
}

bool IsDateFormatCode(const QString& code) {
  // Only the first section (positive numbers) decides; colours, conditions and locales sit in
  // brackets, literal text in quotes or after a backslash, and none of those make a date.
  bool inQuote = false;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (inQuote) {
      if (c == '"') inQuote = false;
      continue;
    }
    if (c == '"')
      inQuote = true;
    else if (c == '\\' || c == '_' || c == '*')
      ++i;
    else if (c == '[') {
      // Elapsed-time sections such as [h] or [mm] are times.
      const int end = code.indexOf(']', i);
      const QString inner = end < 0 ? QString() : code.mid(i + 1, end - i - 1).toLower();
      if (!inner.isEmpty() && (inner[0] == 'h' || inner[0] == 'm' || inner[0] == 's') &&
          inner.count(inner[0]) == inner.size())
        return true;
      if (end < 0) return false;
      i = end;
    } else if (c == ';')
      return false;
    else {
      const QChar l = c.toLower();
      if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') return true;
    }
  }
  return false;
}

bool IsBuiltinDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

QVariant SerialToDate(double serial, bool date1904) {
  if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return serial;
  // Day 0 of the 1900 system is 1899-12-30 for every day after the phantom 1900-02-29.
  const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
  double days = std::floor(serial);
  if (!date1904 && serial < 61) days += 1;  // before the phantom leap day
  qint64 ms = qint64(std::llround((serial - std::floor(serial)) * 86400000.0));
  const QDate date = base.addDays(qint64(days));
  if (ms == 0) return date;
  return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

}  // namespace sheetreader
