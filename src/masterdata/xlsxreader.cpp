#include "masterdata/xlsxreader.h"

#include <minizip/unzip.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace {

using sheetreader::Fail;

// Parts above this size are refused: a small damaged header must not make us allocate gigabytes.
constexpr qint64 kMaxPartSize = 256 * 1024 * 1024;

class TPackage {
 public:
  explicit TPackage(const QString& path) : path_(path) {
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_) Fail(path, "文件已损坏或不是 xlsx 工作簿");
  }
  ~TPackage() { unzClose(zip_); }
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  bool Has(const QString& name) {
    return unzLocateFile(zip_, name.toUtf8().constData(), 2) == UNZ_OK;
  }

  QByteArray Read(const QString& name) {
    if (!Has(name)) Fail(path_, QString("缺少 %1").arg(name));
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        qint64(info.uncompressed_size) > kMaxPartSize || unzOpenCurrentFile(zip_) != UNZ_OK)
      Fail(path_, QString("%1 已损坏").arg(name));
    QByteArray data;
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
      data.append(buffer, got);
      if (data.size() > kMaxPartSize) break;
    }
    // A damaged entry shows only when it is closed (the checksum), so the close result counts.
    const int closed = unzCloseCurrentFile(zip_);
    if (got < 0 || closed != UNZ_OK || data.size() > kMaxPartSize)
      Fail(path_, QString("%1 已损坏").arg(name));
    return data;
  }

 private:
  QString path_;
  unzFile zip_ = nullptr;
};

struct TStyles {
  QVector<bool> XfIsDate;
};

// Text of a string item (<si> or <is>): the plain <t> and every rich-text run's <t>, but not the
// phonetic runs (<rPh>) that carry the reading of the text.
QString readStringItem(QXmlStreamReader& xml) {
  const QString end = xml.name().toString();
  QString text;
  int phonetic = 0;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (xml.name() == u"rPh")
        ++phonetic;
      else if (xml.name() == u"t" && phonetic == 0)
        text += xml.readElementText();
    } else if (token == QXmlStreamReader::EndElement) {
      if (xml.name() == u"rPh")
        --phonetic;
      else if (xml.name() == end)
        break;
    }
  }
  return text;
}

QStringList readSharedStrings(const QString& path, const QByteArray& data) {
  QStringList strings;
  QXmlStreamReader xml(data);
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
      strings << readStringItem(xml);
  if (xml.hasError()) Fail(path, "sharedStrings.xml 已损坏: " + xml.errorString());
  return strings;
}

TStyles readStyles(const QByteArray& data) {
  QHash<int, bool> customDate;
  TStyles styles;
  QXmlStreamReader xml(data);
  bool inCellXfs = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      const auto a = xml.attributes();
      if (xml.name() == u"numFmt")
        customDate[a.value("numFmtId").toInt()] =
            sheetreader::IsDateFormatCode(a.value("formatCode").toString());
      else if (xml.name() == u"cellXfs")
        inCellXfs = true;
      else if (xml.name() == u"xf" && inCellXfs) {
        const int id = a.value("numFmtId").toInt();
        styles.XfIsDate << (customDate.contains(id) ? customDate[id]
                                                    : sheetreader::IsBuiltinDateFormat(id));
      }
    } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
      inCellXfs = false;
    }
  }
  return styles;
}

// "AB5" → column 27 (0-based); -1 when the reference carries no letters.
int columnOf(QStringView ref) {
  int column = 0, letters = 0;
  for (QChar c : ref) {
    const char16_t u = c.toUpper().unicode();
    if (u < 'A' || u > 'Z') break;
    column = column * 26 + (u - 'A' + 1);
    if (++letters > 3) return -1;
  }
  return letters ? column - 1 : -1;
}

int rowOf(QStringView ref) {
  int i = 0;
  while (i < ref.size() && ref[i].isLetter()) ++i;
  bool ok = false;
  const int row = ref.mid(i).toInt(&ok);
  return ok ? row - 1 : -1;
}

struct TSheetContext {
  QString Path;
  const QStringList* Strings;
  const TStyles* Styles;
  bool Date1904;
};

// Columns and rows beyond these are refused rather than allocated.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

QVariant cellValue(const QString& type, const QString& raw, const QString& inlineText, int style,
                   const TSheetContext& ctx) {
  if (type == "inlineStr") return inlineText;
  if (raw.isNull()) return QVariant();
  if (type == "s") {
    bool ok = false;
    const int index = raw.toInt(&ok);
    if (!ok || index < 0 || index >= ctx.Strings->size()) Fail(ctx.Path, "共享字符串编号无效");
    return ctx.Strings->at(index);
  }
  if (type == "str") return raw;
  if (type == "b") return raw.trimmed() == "1" || raw.trimmed() == "true";
  if (type == "e") return QVariant();
  if (type == "d") {  // an ISO 8601 date, written by some programs instead of a serial number
    const QDateTime when = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
    if (!when.isValid()) return raw;
    return when.time() == QTime(0, 0) ? QVariant(when.date()) : QVariant(when);
  }
  bool ok = false;
  const double number = raw.toDouble(&ok);
  if (!ok) return raw;
  if (style >= 0 && style < ctx.Styles->XfIsDate.size() && ctx.Styles->XfIsDate[style])
    return sheetreader::SerialToDate(number, ctx.Date1904);
  return number;
}

void placeCell(QVector<QVariantList>& grid, int row, int column, const QVariant& value) {
  if (!value.isValid()) return;
  while (grid.size() <= row) grid.append(QVariantList());
  QVariantList& cells = grid[row];
  while (cells.size() <= column) cells.append(QVariant());
  cells[column] = value;
}

QVector<QVariantList> readSheetCells(const QByteArray& data, const TSheetContext& ctx) {
  QVector<QVariantList> grid;
  QXmlStreamReader xml(data);
  int row = -1, column = -1;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"row") {
      const auto r = xml.attributes().value("r");
      bool ok = false;
      const int number = r.toInt(&ok);
      row = ok ? number - 1 : row + 1;
      column = -1;
    } else if (xml.name() == u"c") {
      const auto a = xml.attributes();
      const QStringView ref = a.value("r");
      const int refColumn = ref.isEmpty() ? -1 : columnOf(ref);
      column = refColumn >= 0 ? refColumn : column + 1;
      if (!ref.isEmpty() && rowOf(ref) >= 0) row = rowOf(ref);
      if (row < 0) row = 0;
      if (row >= kMaxRows || column >= kMaxColumns) Fail(ctx.Path, "单元格位置超出范围");
      const QString type = a.value("t").toString();
      const int style = a.hasAttribute("s") ? a.value("s").toInt() : -1;
      QString raw, inlineText;
      while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"c") break;
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"v")
          raw = xml.readElementText();
        else if (xml.name() == u"is")
          inlineText = readStringItem(xml);
      }
      placeCell(grid, row, column, cellValue(type, raw, inlineText, style, ctx));
    }
  }
  if (xml.hasError()) Fail(ctx.Path, "工作表内容已损坏: " + xml.errorString());
  return grid;
}

struct TSheetEntry {
  QString Name;
  QString RelId;
};

// Targets of the workbook's relationships are relative to xl/ unless they start with "/".
QHash<QString, QString> readRelations(const QByteArray& data) {
  QHash<QString, QString> targets;
  QXmlStreamReader xml(data);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
      const auto a = xml.attributes();
      QString target = a.value("Target").toString();
      target = target.startsWith('/') ? target.mid(1) : "xl/" + target;
      targets[a.value("Id").toString()] = target;
    }
  }
  return targets;
}

}  // namespace

QVector<TSheet> ReadXlsxWorkbook(const QString& path) {
  TPackage package(path);
  const QByteArray workbook = package.Read("xl/workbook.xml");
  QVector<TSheetEntry> entries;
  bool date1904 = false;
  {
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const auto a = xml.attributes();
      if (xml.name() == u"workbookPr") {
        const auto v = a.value("date1904");
        date1904 = v == u"1" || v == u"true";
      } else if (xml.name() == u"sheet") {
        QString relId;
        for (const auto& attr : a)
          if (attr.name() == u"id") relId = attr.value().toString();
        entries << TSheetEntry{a.value("name").toString(), relId};
      }
    }
    if (xml.hasError()) Fail(path, "workbook.xml 已损坏: " + xml.errorString());
  }
  const auto targets = readRelations(package.Read("xl/_rels/workbook.xml.rels"));
  const QStringList strings = package.Has("xl/sharedStrings.xml")
                                  ? readSharedStrings(path, package.Read("xl/sharedStrings.xml"))
                                  : QStringList();
  const TStyles styles =
      package.Has("xl/styles.xml") ? readStyles(package.Read("xl/styles.xml")) : TStyles();
  const TSheetContext ctx{path, &strings, &styles, date1904};
  QVector<TSheet> sheets;
  for (const TSheetEntry& entry : entries) {
    const QString target = targets.value(entry.RelId);
    if (target.isEmpty()) Fail(path, QString("找不到工作表 %1").arg(entry.Name));
    sheets << sheetreader::MakeSheet(path, entry.Name, readSheetCells(package.Read(target), ctx));
  }
  return sheets;
}
