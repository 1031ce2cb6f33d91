/*
 * Reads .xlsx workbooks through minizip. TPackage opens the zip and reads one part at a time under
 * a size cap. TWorkbook reads xl/workbook.xml at construction for sheet names, relationship ids
 * and the date system, and on the first sheet request loads the relationships, shared strings and
 * styles that all sheets share. readSheetCells streams a worksheet's XML, takes each cell's
 * position from its reference or from the previous cell, turns the raw text into a value with
 * cellValue, and puts it into a TCellCollector. Problems are raised as EError through
 * sheetreader::Fail.
 */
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

// Owns the minizip handle and closes it in the destructor. Copying is deleted so the handle is
// closed once.
class TPackage {
 public:
  explicit TPackage(const QString& path) : path_(path) {
    zip_ = unzOpen64(QFile::encodeName(path).constData());
    if (!zip_) Fail(path, "文件已损坏或不是 xlsx 工作簿");
  }
  ~TPackage() { unzClose(zip_); }
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  // Besides answering, a successful lookup makes the entry current, which Read depends on.
  bool Has(const QString& name) {
    return unzLocateFile(zip_, name.toUtf8().constData(), 2) == UNZ_OK;
  }

  QByteArray Read(const QString& name) {
    if (!Has(name)) Fail(path_, QString("缺少 %1").arg(name));
    unz_file_info64 info;
    // The size in the zip header is checked before reading. The loop checks again as data grows,
    // since that header can be wrong.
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
    // A negative got is a read error from minizip.
    if (got < 0 || closed != UNZ_OK || data.size() > kMaxPartSize)
      Fail(path_, QString("%1 已损坏").arg(name));
    return data;
  }

 private:
  QString path_;
  unzFile zip_ = nullptr;
};

struct TStyles {
  // One flag per xf inside cellXfs, indexed by a cell's s attribute.
  QVector<bool> XfIsDate;
};

// Text of a string item (<si> or <is>): the plain <t> and every rich-text run's <t>, but not the
// phonetic runs (<rPh>) that carry the reading of the text.
QString readStringItem(QXmlStreamReader& xml) {
  // Must be called on the item's start element. Its name is remembered so the loop stops at the
  // matching end, and the phonetic counter skips every <t> inside an rPh.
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
  // Counts every <si> start element, refusing more than kMaxCells before adding another.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
      // An empty <si/> is five bytes: a small package could otherwise list millions of them.
      if (strings.size() >= sheetreader::kMaxCells) Fail(path, sheetreader::TooManyStrings());
      strings << readStringItem(xml);
    }
  if (xml.hasError()) Fail(path, "sharedStrings.xml 已损坏: " + xml.errorString());
  return strings;
}

// Custom formats are known only if their numFmt comes before the xf using them. An xf outside
// cellXfs is ignored. An id without a numFmt goes to the built-in list, and a missing numFmtId
// reads as 0.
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

// Columns and rows beyond these are refused rather than allocated.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// A row number as written in a reference: digits only, 1 to kMaxRows; 0-based, or -1.
int rowNumber(QStringView digits) {
  // Seven digits cover 1048576, and longer input is refused before int could overflow. "12" gives
  // 11, while "0" and "1048577" give -1.
  if (digits.isEmpty() || digits.size() > 7) return -1;
  int row = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return -1;
    row = row * 10 + (c.unicode() - u'0');
  }
  return row >= 1 && row <= kMaxRows ? row - 1 : -1;
}

// "AB5" → column 27 and row 4 (0-based); false for anything else, such as "A0", "5", "A-5",
// "AB" or a position beyond XFD1048576.
bool parseCellRef(QStringView ref, int* row, int* column) {
  // At most four letters are read, upper-cased, with A = 1. "XFD" gives 24*676 + 6*26 + 4 = 16384,
  // the largest accepted, and any four letters already exceed it.
  int letters = 0, col = 0;
  while (letters < ref.size() && letters < 4) {
    const char16_t u = ref[letters].toUpper().unicode();
    if (u < u'A' || u > u'Z') break;
    col = col * 26 + (u - u'A' + 1);
    ++letters;
  }
  if (letters == 0 || col > kMaxColumns) return false;
  const int r = rowNumber(ref.mid(letters));
  if (r < 0) return false;
  *row = r;
  *column = col - 1;
  return true;
}

// Strings and Styles point at TWorkbook's members and are valid only while that workbook lives.
struct TSheetContext {
  QString Path;
  const QStringList* Strings;
  const TStyles* Styles;
  bool Date1904;
};

// The type decides first: inlineStr ignores <v>, a missing <v> is empty, shared indexes are
// checked, and errors are empty. Otherwise text that parses as a number becomes a double, or a
// date when its style says so; for example, "45000" with a date xf goes through SerialToDate.
// Unparseable text is kept as text.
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

void readSheetCells(const QByteArray& data, const TSheetContext& ctx,
                    sheetreader::TCellCollector& cells) {
  QXmlStreamReader xml(data);
  // Positions written in the file are checked, never trusted: a row 0 would land on the titles.
  // A row or cell without a position follows the previous one.
  int row = -1, column = -1;
  // Fail does not return, so neither does this lambda. At most 20 characters of the reference
  // reach the message.
  const auto badPosition = [&](QStringView ref) {
    Fail(ctx.Path, QStringLiteral("单元格位置无效 (%1)").arg(ref.left(20).toString()));
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // A row without r follows the previous one. The column is reset so unreferenced cells in it
    // start at column 0.
    if (xml.name() == u"row") {
      const auto a = xml.attributes();
      if (a.hasAttribute("r")) {
        row = rowNumber(a.value("r"));
        if (row < 0) badPosition(a.value("r"));
      } else if (++row >= kMaxRows) {
        badPosition(u"行号过大");
      }
      column = -1;
    } else if (xml.name() == u"c") {
      const auto a = xml.attributes();
      if (a.hasAttribute("r")) {
        // A cell's reference also sets row, so later cells and rows without one continue from it.
        if (!parseCellRef(a.value("r"), &row, &column)) badPosition(a.value("r"));
      } else if (row < 0 || ++column >= kMaxColumns) {
        badPosition(u"没有行号或列号过大");
      }
      const QString type = a.value("t").toString();
      const int style = a.hasAttribute("s") ? a.value("s").toInt() : -1;
      QString raw, inlineText;
      while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Reads up to the cell's end tag, keeping <v> and <is>; other children are passed over.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"c") break;
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"v")
          raw = xml.readElementText();
        else if (xml.name() == u"is")
          inlineText = readStringItem(xml);
      }
      // An empty value is dropped by Put, so it never counts against the budget.
      cells.Put(row, column, cellValue(type, raw, inlineText, style, ctx));
    }
  }
  if (xml.hasError()) Fail(ctx.Path, "工作表内容已损坏: " + xml.errorString());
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
      // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/a.xml" becomes
      // "xl/a.xml". A repeated Id keeps its last target.
      target = target.startsWith('/') ? target.mid(1) : "xl/" + target;
      targets[a.value("Id").toString()] = target;
    }
  }
  return targets;
}

// The workbook part: its sheets, where they are, and the date system.
class TWorkbook {
 public:
  // package_ is declared after path_, so it opens after path_ is set. Only workbook.xml is read
  // here, which keeps Names cheap.
  explicit TWorkbook(const QString& path) : path_(path), package_(path) {
    QXmlStreamReader xml(package_.Read("xl/workbook.xml"));
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const auto a = xml.attributes();
      if (xml.name() == u"workbookPr") {
        const auto v = a.value("date1904");
        date1904_ = v == u"1" || v == u"true";
      } else if (xml.name() == u"sheet") {
        if (entries_.size() >= sheetreader::kMaxSheets) Fail(path, sheetreader::TooManySheets());
        QString relId;
        // Matched by local name, so the relationship id is found whatever namespace prefix it
        // carries.
        for (const auto& attr : a)
          if (attr.name() == u"id") relId = attr.value().toString();
        entries_ << TSheetEntry{a.value("name").toString(), relId};
      }
    }
    if (xml.hasError()) Fail(path, "workbook.xml 已损坏: " + xml.errorString());
  }

  QStringList Names() const {
    QStringList names;
    for (const TSheetEntry& e : entries_) names << e.Name;
    return names;
  }

  // A sheet whose relationship id has no target fails, rather than reading some other part.
  TSheet Sheet(int index, sheetreader::TBudget& budget) {
    if (index < 0 || index >= entries_.size())
      Fail(path_, QStringLiteral("没有第 %1 个工作表").arg(index + 1));
    loadShared();
    const TSheetEntry& entry = entries_[index];
    const QString target = targets_.value(entry.RelId);
    if (target.isEmpty()) Fail(path_, QString("找不到工作表 %1").arg(entry.Name));
    const TSheetContext ctx{path_, &strings_, &styles_, date1904_};
    sheetreader::TCellCollector cells(path_, entry.Name, budget);
    readSheetCells(package_.Read(target), ctx, cells);
    return cells.Finish();
  }

 private:
  // The parts every sheet refers to, read when the first sheet is.
  void loadShared() {
    // Relationships are required, since Read fails without them. Shared strings and styles are
    // optional; without styles no number becomes a date.
    if (sharedLoaded_) return;
    targets_ = readRelations(package_.Read("xl/_rels/workbook.xml.rels"));
    if (package_.Has("xl/sharedStrings.xml"))
      strings_ = readSharedStrings(path_, package_.Read("xl/sharedStrings.xml"));
    if (package_.Has("xl/styles.xml")) styles_ = readStyles(package_.Read("xl/styles.xml"));
    sharedLoaded_ = true;
  }

  QString path_;
  TPackage package_;
  QVector<TSheetEntry> entries_;
  bool date1904_ = false;
  bool sharedLoaded_ = false;
  QHash<QString, QString> targets_;
  QStringList strings_;
  TStyles styles_;
};

}  // namespace

// Each call opens the package and reads workbook.xml again.
QStringList ReadXlsxSheetNames(const QString& path) { return TWorkbook(path).Names(); }

TSheet ReadXlsxSheet(const QString& path, int index) {
  sheetreader::TBudget budget;
  return TWorkbook(path).Sheet(index, budget);
}

// One workbook and one budget, so the shared parts load once and the limits cover all sheets
// together.
QVector<TSheet> ReadXlsxWorkbook(const QString& path) {
  TWorkbook workbook(path);
  sheetreader::TBudget budget;
  QVector<TSheet> sheets;
  for (int i = 0; i < workbook.Names().size(); ++i) sheets << workbook.Sheet(i, budget);
  return sheets;
}
