/*
 * Merges report templates with data in two stages. compile splits a template into Pieces of
 * literal text and resolved field references. render turns Pieces into text for one state: the
 * page numbers in page_ and pages_, and the record index of a repeated row. MergeHtml sends the
 * body through repeatRows, which renders each table row naming a non-d0 data set once per record
 * of that set, and the html between such rows once. MergeText renders one plain line; unresolved
 * names collect in unknown_ across calls.
 */
#include "reports/reportmerge.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include "data/workcopy/dataset.h"
#include "reports/amountwords.h"

// Set and FieldIndex are filled only for Value and Sum; Literal is what render appends for Text.
struct TReportMerge::Piece {
  enum Kind { Text, Value, Sum, Page, Pages, Line } Kind = Text;
  QString Literal;  // Text: ready to append (escaped where the output is markup)
  const TDataSet* Set = nullptr;
  int FieldIndex = -1;
  QString Format;
  bool Upper = false;
  QString Tags;  // markup that stood between the brackets, kept after the value
};

namespace {

const QRegularExpression& nameRe() {
  // One ASCII identifier, optionally followed by a dot and another: "d1.Fund" and "Page" match,
  // "d1.a.b" and "注" do not.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  return re;
}

// "upper(sum(d1.Fund)):0.00" -> expression and format, split at the first colon outside brackets.
QPair<QString, QString> splitFormat(const QString& token) {
  // Depth keeps colons inside calls in the expression, and the format is not trimmed:
  // "d0.BizDate:HH:mm" splits into "d0.BizDate" and "HH:mm".
  int depth = 0;
  for (int i = 0; i < token.size(); ++i) {
    if (token[i] == u'(') ++depth;
    else if (token[i] == u')') --depth;
    else if (token[i] == u':' && depth == 0) return {token.left(i).trimmed(), token.mid(i + 1)};
  }
  return {token.trimmed(), QString()};
}

// The argument of fn(...), or a null string when `expr` is not that call.
QString callArgument(const QString& expr, const QString& fn) {
  // For "sum(d1.Fund)" (12 characters) the argument is mid(4, 12 - 3 - 2 = 7), which is "d1.Fund".
  if (!expr.startsWith(fn + u'(', Qt::CaseInsensitive) || !expr.endsWith(u')')) return QString();
  return expr.mid(fn.size() + 1, expr.size() - fn.size() - 2).trimmed();
}

// Whether the bracketed text names something at all; anything else is ordinary text.
bool looksLikeField(const QString& token) {
  QString expr = splitFormat(token).first;
  // Unwraps upper before sum, as fieldPiece does, so "upper(sum(d1.Fund))" is a field while
  // "sum(upper(d1.Fund))" stays as text.
  for (const char* fn : {"upper", "sum"}) {
    const QString arg = callArgument(expr, QLatin1String(fn));
    if (!arg.isNull()) expr = arg;
  }
  return nameRe().match(expr).hasMatch();
}

QString escapedText(const QString& text) {
  QString out = text.toHtmlEscaped();
  // CRLF is replaced first, so a Windows line end yields one break and no stray carriage return.
  out.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
  out.replace(u'\n', QLatin1String("<br />"));
  return out;
}

// Thousands separators into the integer digits of a formatted number.
QString grouped(const QString& number) {
  const int point = number.indexOf(u'.');
  const int end = point < 0 ? number.size() : point;
  const int begin = number.startsWith(u'-') ? 1 : 0;
  QString out = number;
  // Inserting from right to left keeps the earlier positions valid, and no comma lands before the
  // first digit or the sign: "-1234567.5" has end 8 and begin 1, inserts at 5 and then 2, and
  // gives "-1,234,567.5".
  for (int i = end - 3; i > begin; i -= 3) out.insert(i, u',');
  return out;
}

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

int rowStart(const QString& html, int from) {
  for (int i = html.indexOf(QLatin1String("<tr"), from); i >= 0; i = html.indexOf(QLatin1String("<tr"), i + 3)) {
    const QChar next = i + 3 < html.size() ? html[i + 3] : QChar();
    if (next == u'>' || next.isSpace()) return i;
  }
  return -1;
}

}  // namespace

QString FormatReportValue(const QVariant& value, const QString& format) {
  if (value.isNull()) return QString();
  if (isNumber(value)) {
    if (format.isEmpty()) return TField::FormatValue(TFieldType::Float, value);
    QString plain = format;
    // "#,##0.00" is formatted as "#0.00" and grouped afterwards, so FormatValue never sees a
    // comma.
    plain.remove(u',');
    const QString text = TField::FormatValue(TFieldType::Float, value, plain);
    return format.contains(u',') ? grouped(text) : text;
  }
  if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
    const QDateTime dt = value.toDateTime();
    return format.isEmpty() ? TField::FormatValue(TFieldType::DateTime, value) : dt.toString(format);
  }
  return value.toString();
}

TReportMerge::TReportMerge(const TReportData& data) : data_(data) {}
TReportMerge::~TReportMerge() = default;

const TDataSet* TReportMerge::dataSet(const QString& name) const {
  for (const auto& [n, set] : data_.DataSets)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return set;
  return nullptr;
}

void TReportMerge::noteUnknown(const QString& name) {
  if (!unknown_.contains(name)) unknown_ << name;
}

TReportMerge::Piece TReportMerge::fieldPiece(const QString& token) {
  Piece p;
  auto [expr, format] = splitFormat(token);
  p.Format = format;
  const QString upperArg = callArgument(expr, QStringLiteral("upper"));
  if (!upperArg.isNull()) {
    p.Upper = true;
    expr = upperArg;
  }
  const QString sumArg = callArgument(expr, QStringLiteral("sum"));
  if (!sumArg.isNull()) {
    p.Kind = Piece::Sum;
    expr = sumArg;
  }
  // A dotted name is only looked up in the data sets and is never passed to the value callback.
  const int dot = expr.indexOf(u'.');
  if (dot > 0) {
    const TDataSet* set = dataSet(expr.left(dot));
    const TField* field = set ? set->FindField(expr.mid(dot + 1)) : nullptr;
    if (field) {
      if (p.Kind != Piece::Sum) p.Kind = Piece::Value;
      p.Set = set;
      p.FieldIndex = field->Index();
      return p;
    }
  } else if (p.Kind != Piece::Sum) {
    if (expr.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
      p.Kind = Piece::Page;
      return p;
    }
    if (expr.compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0) {
      p.Kind = Piece::Pages;
      return p;
    }
    if (expr.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) {
      p.Kind = Piece::Line;
      return p;
    }
    QString value;
    if (expr.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
      // The date is fixed when the template is compiled, using the token's format or yyyy-MM-dd.
      p.Literal = QDate::currentDate().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
      return p;
    }
    if (data_.Values && data_.Values(expr, value)) {
      p.Literal = value;
      return p;
    }
  }
  noteUnknown(expr);
  p.Kind = Piece::Text;
  p.Literal = QStringLiteral("[?%1]").arg(expr);
  return p;
}

QList<TReportMerge::Piece> TReportMerge::compile(const QString& html, bool markup) {
  QList<Piece> pieces;
  QString text;
  const auto flush = [&] {
    if (text.isEmpty()) return;
    Piece p;
    p.Literal = text;
    pieces << p;
    text.clear();
  };
  const int n = html.size();
  int i = 0;
  while (i < n) {
    const QChar c = html[i];
    if (markup && c == u'<') {
      const int close = html.indexOf(u'>', i);
      const int end = close < 0 ? n : close + 1;
      text += QStringView(html).mid(i, end - i);
      i = end;
      continue;
    }
    if (c == u'[') {
      // The name may be split by markup (a change of font inside the brackets).
      QString name, tags;
      int k = i + 1;
      bool closed = false;
      // Scanning stops at another "[", once the name passes 200 characters, or at the end of the
      // input. The "[" then becomes text, and the characters after it are scanned again one by
      // one.
      while (k < n && name.size() <= 200) {
        const QChar d = html[k];
        if (markup && d == u'<') {
          const int close = html.indexOf(u'>', k);
          const int end = close < 0 ? n : close + 1;
          tags += QStringView(html).mid(k, end - k);
          k = end;
          continue;
        }
        if (d == u']') {
          closed = true;
          break;
        }
        if (d == u'[') break;
        name += d;
        ++k;
      }
      // "[<b>d1.</b>Qty]" gives the name "d1.Qty" and the tags "<b></b>"; the tags follow the
      // value so the markup stays balanced.
      if (closed && looksLikeField(name)) {
        flush();
        Piece p = fieldPiece(name);
        // Text from fieldPiece ("[?name]", dates, callback values) is escaped here because render
        // appends Text literals unchanged.
        if (p.Kind == Piece::Text && markup) p.Literal = escapedText(p.Literal);
        p.Tags = tags;
        pieces << p;
        i = k + 1;
        continue;
      }
    }
    text += c;
    ++i;
  }
  flush();
  return pieces;
}

QString TReportMerge::render(const QList<Piece>& pieces, int line, bool markup) const {
  QString out;
  for (const Piece& p : pieces) {
    QString value;
    switch (p.Kind) {
      case Piece::Text:
        out += p.Literal;
        continue;
      case Piece::Page:
        value = QString::number(page_);
        break;
      case Piece::Pages:
        value = QString::number(pages_);
        break;
      case Piece::Line:
        if (line >= 0) value = QString::number(line + 1);
        break;
      case Piece::Value: {
        const TField* field = p.Set->Fields(p.FieldIndex);
        QVariant v;
        // Only fields of the repeated data set take the line's record; other sets show their
        // current record, and an empty set gives null.
        if (line >= 0 && p.Set == lineSet_) v = p.Set->ValueAt(line, p.FieldIndex);
        else if (!p.Set->IsEmpty()) v = field->Value();
        if (p.Upper) value = v.isNull() ? QString() : UpperAmount(v.toDouble());
        else if (p.Format.isEmpty()) value = TField::FormatValue(field->DataType(), v, field->DisplayFormat());
        else value = FormatReportValue(v, p.Format);
        break;
      }
      case Piece::Sum: {
        double sum = 0;
        // Sums every record of the data set; null values count as 0.
        for (int r = 0; r < p.Set->RecordCount(); ++r) sum += p.Set->ValueAt(r, p.FieldIndex).toDouble();
        const TField* field = p.Set->Fields(p.FieldIndex);
        if (p.Upper) value = UpperAmount(sum);
        else if (p.Format.isEmpty()) value = TField::FormatValue(TFieldType::Float, sum, field->DisplayFormat());
        else value = FormatReportValue(sum, p.Format);
        break;
      }
    }
    out += markup ? escapedText(value) : value;
    out += p.Tags;
  }
  return out;
}

QString TReportMerge::MergeHtml(const QString& html) {
  // Line fields are reset for each body, while unknown_ keeps the names from earlier merges.
  lineFields_.clear();
  lineSet_ = nullptr;
  return repeatRows(html);
}

QString TReportMerge::repeatRows(const QString& html) {
  QString out;
  int flushed = 0;  // html before this is in `out`
  int scan = 0;
  for (int start = rowStart(html, scan); start >= 0; start = rowStart(html, scan)) {
    const int end = html.indexOf(QLatin1String("</tr>"), start);
    if (end < 0) break;
    // A "<tr" before this row's "</tr>" means a nested table: scanning moves to the inner row, and
    // the outer row is merged as ordinary text.
    const int nested = rowStart(html, start + 3);
    if (nested >= 0 && nested < end) {  // a table inside this row: look at the inner rows
      scan = nested;
      continue;
    }
    const int rowEnd = end + 5;
    scan = rowEnd;
    const QString row = html.mid(start, rowEnd - start);
    // Names noted while compiling a row that does not repeat are dropped, since the same text is
    // compiled again with the surrounding html.
    const QStringList unknownBefore = unknown_;
    const QList<Piece> pieces = compile(row, true);
    const TDataSet* set = nullptr;
    for (const Piece& p : pieces)
      if (p.Kind == Piece::Value && p.Set != dataSet(QStringLiteral("d0"))) {
        set = p.Set;
        break;
      }
    if (!set) {
      unknown_ = unknownBefore;  // counted again when its text is merged below
      continue;
    }
    out += render(compile(html.mid(flushed, start - flushed), true), -1, true);
    // Only the first repeated row fills LineFields() and LineDataSet(); later rows render with
    // their own set and restore it afterwards.
    if (!lineSet_) {
      lineSet_ = set;
      for (const Piece& p : pieces)
        if (p.Kind == Piece::Value && p.Set == set) lineFields_ << p.Set->Fields(p.FieldIndex);
    }
    const TDataSet* saved = lineSet_;
    lineSet_ = set;
    const int lines = set->RecordCount();
    out.reserve(out.size() + lines * (row.size() + 64));
    for (int r = 0; r < lines; ++r) out += render(pieces, r, true);
    lineSet_ = saved;
    flushed = rowEnd;
  }
  out += render(compile(html.mid(flushed), true), -1, true);
  return out;
}

QString TReportMerge::MergeText(const QString& text, int page, int pages) {
  page_ = page;
  pages_ = pages;
  const QString out = render(compile(text, false), -1, false);
  // Reset to 1, so later body merges show [Page] and [Pages] as 1.
  page_ = pages_ = 1;
  return out;
}
