#include "masterdata/sheetreader.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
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

namespace {

TSheetFormat formatOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) sheetreader::Fail(path, file.errorString());
  const TSheetFormat format = DetectSheetFormat(file.read(8));
  if (format == TSheetFormat::Unknown) sheetreader::Fail(path, QStringLiteral("不是 Excel 工作簿"));
  return format;
}

// The .xls reader works on the whole file in memory (the compound file's sectors point anywhere).
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) sheetreader::Fail(path, file.errorString());
  return file.readAll();
}

}  // namespace

QStringList ReadSheetNames(const QString& path) {
  if (formatOf(path) == TSheetFormat::Xlsx) return ReadXlsxSheetNames(path);
  return ReadXlsSheetNames(fileBytes(path), path);
}

TSheet ReadSheet(const QString& path, int index) {
  if (formatOf(path) == TSheetFormat::Xlsx) return ReadXlsxSheet(path, index);
  return ReadXlsSheet(fileBytes(path), index, path);
}

QVector<TSheet> ReadWorkbook(const QString& path) {
  if (formatOf(path) == TSheetFormat::Xlsx) return ReadXlsxWorkbook(path);
  return ReadXlsWorkbook(fileBytes(path), path);
}

namespace sheetreader {

void Fail(const QString& path, const QString& reason) {
  throw EError(QStringLiteral("无法读取文件 %1: %2").arg(path, reason));
}

QString TooManyStrings() {
  return QStringLiteral("文字超过 %1 段, 无法一次读入. 请把数据分成几个工作簿再导入").arg(kMaxCells);
}

QString TooManySheets() {
  return QStringLiteral("工作表超过 %1 个. 请把要导入的工作表复制到一个新工作簿再导入").arg(kMaxSheets);
}

// ---- collecting the cells of a sheet

namespace {

bool hasContent(const QVariant& v) {
  return v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

}  // namespace

TCellCollector::TCellCollector(const QString& path, const QString& sheetName, TBudget& budget)
    : path_(path), name_(sheetName), budget_(budget) {}

void TCellCollector::Put(int row, int column, const QVariant& value) {
  if (!value.isValid()) return;
  if (++budget_.Cells > kMaxCells)
    Fail(path_, QStringLiteral("有内容的单元格超过 %1 个, 无法一次读入. 请把数据分成几个工作簿再导入")
                    .arg(kMaxCells));
  cells_.append(TCell{row, column, value});
}

TSheet TCellCollector::Finish() {
  TSheet sheet;
  sheet.Name = name_;
  // Stable, so that of two values for one position the later one wins below.
  std::stable_sort(cells_.begin(), cells_.end(), [](const TCell& a, const TCell& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });

  for (const TCell& c : cells_) {
    if (c.Row > 0) break;
    while (sheet.Columns.size() <= c.Column) sheet.Columns << QString();
    sheet.Columns[c.Column] = c.Value.toString().trimmed();
  }
  while (!sheet.Columns.isEmpty() && sheet.Columns.last().isEmpty()) sheet.Columns.removeLast();
  const int width = int(sheet.Columns.size());

  // Only what stands under a title is handed out, so only that decides how far the rows go.
  int lastRow = 0;
  qint64 filled = 0;
  for (const TCell& c : cells_)
    if (c.Column < width && hasContent(c.Value)) {
      lastRow = qMax(lastRow, int(c.Row));
      ++filled;
    }
  const qint64 grid = qint64(lastRow) * width;
  const auto extent = [&] {
    return QStringLiteral("工作表“%1”的范围有 %2 行 %3 列").arg(name_).arg(lastRow + 1).arg(width);
  };
  // A few far-away cells of a small file must not cost what a full sheet of that size would.
  if (grid > kFreeGridCells && grid > kMaxSpread * filled)
    Fail(path_, extent() + QStringLiteral(", 其中只有 %1 个单元格有内容. 请删除多余的空行和空列, "
                                          "或把要导入的数据复制到一个新工作表再导入")
                               .arg(filled));
  budget_.GridCells += grid;
  if (budget_.GridCells > kMaxGridCells)
    Fail(path_, extent() + QStringLiteral(", 超过了一次能读入的 %1 个单元格. 请把数据分成几个工作簿再导入")
                               .arg(kMaxGridCells));

  sheet.Rows.reserve(lastRow);
  auto cell = cells_.cbegin();
  while (cell != cells_.cend() && cell->Row == 0) ++cell;
  for (int r = 1; r <= lastRow; ++r) {
    QVariantList row(width);
    for (; cell != cells_.cend() && cell->Row == r; ++cell)
      if (cell->Column < width) row[cell->Column] = cell->Value;
    sheet.Rows << row;
  }
  cells_.clear();
  cells_.squeeze();
  return sheet;
}

// ---- formats and dates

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
