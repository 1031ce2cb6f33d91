/*
 * Keeps a data set's rows in columns and converts outside values into the form each field type
 * stores. Each TColumn holds one field in a typed vector with a null bitmap of one bit per row.
 * Text cells point by offset and length into one shared UTF-16 arena. TDataStore owns the columns
 * and grows them all together in blocks of rows, so every column always has the same allocated row
 * count; it also keeps a deleted bitmap and one insertion sequence per row. A row must exist
 * through NewRow before any Set call touches it. The dsdetail functions parse and convert values
 * and build text keys from them.
 */
#include "data/workcopy/datastore.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "data/errors.h"
#include "data/workcopy/varianttype.h"

namespace {

// Dates are stored as milliseconds counted from day kJulianDayOf1970 on the local calendar, with
// no time zone offset.
constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kJulianDayOf1970 = 2440588;
// Overwritten texts leave holes in a column's arena; past this size (and half the arena) the
// arena is rebuilt so that a long editing session does not grow without end.
constexpr qint64 kCompactThreshold = 1 << 20;

// Counts capacity rather than size, so memory reserved but not yet used shows in MemoryUsage.
template <class V>
qint64 capacityBytes(const V& v) {
  return qint64(v.capacity() * sizeof(typename V::value_type));
}

// Trims only when the slack is more than size/16 + 16 elements; for a size of 160, the capacity
// must exceed 186.
template <class V>
void shrinkVector(V& v) {
  if (v.capacity() > v.size() + v.size() / 16 + 16) v.shrink_to_fit();
}

}  // namespace

// ---------------------------------------------------------------- TColumn

TColumn::TColumn(TFieldType type, bool computed) : type_(type) {
  // A computed column stores nothing: it only counts rows, and Value always returns null for it.
  if (computed) {
    storage_ = Storage::None;
    return;
  }
  switch (type) {
    case TFieldType::Integer:
    case TFieldType::DateTime: storage_ = Storage::Int; break;
    case TFieldType::Float: storage_ = Storage::Float; break;
    case TFieldType::Boolean: storage_ = Storage::Bool; break;
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo: storage_ = Storage::Text; break;
    case TFieldType::Blob: storage_ = Storage::Bytes; break;
  }
}

// New rows always start as null. Rows are one bit each in the null bitmap, 64 to a word.
void TColumn::AppendNulls(qint64 count) {
  const qint64 end = rows_ + count;
  if (storage_ != Storage::None) {
    // Truncate leaves the bits above the cut in the last word as they were, so they are set to
    // null again here. With rows_ = 70, bits 6 to 63 of word 1 are set. When rows_ is a multiple
    // of 64, back() is never reached, which covers an empty bitmap.
    if (rows_ & 63) nulls_.back() |= ~quint64(0) << (rows_ & 63);
    // Words needed for end rows, rounded up: 70 rows take 2 words, and every new word starts as
    // all null.
    nulls_.resize(size_t((end + 63) >> 6), ~quint64(0));
    switch (storage_) {
      case Storage::None: break;
      case Storage::Int: ints_.resize(size_t(end)); break;
      case Storage::Float: floats_.resize(size_t(end)); break;
      case Storage::Bool: bools_.resize(size_t(end)); break;
      case Storage::Text: cells_.resize(size_t(end)); break;
      case Storage::Bytes: bytes_.resize(size_t(end)); break;
    }
  }
  rows_ = end;
}

// Only ever shortens the column; a larger count is ignored.
void TColumn::Truncate(qint64 rows) {
  if (rows >= rows_) return;
  rows_ = rows;
  if (storage_ == Storage::None) return;
  nulls_.resize(size_t((rows + 63) >> 6));
  switch (storage_) {
    case Storage::None: break;
    case Storage::Int: ints_.resize(size_t(rows)); break;
    case Storage::Float: floats_.resize(size_t(rows)); break;
    case Storage::Bool: bools_.resize(size_t(rows)); break;
    case Storage::Text: cells_.resize(size_t(rows)); break;
    case Storage::Bytes: bytes_.resize(size_t(rows)); break;
  }
}

// Swapping with empty vectors releases the capacity, which clear() would keep.
void TColumn::Clear() {
  rows_ = 0;
  wasted_ = 0;
  decltype(nulls_)().swap(nulls_);
  decltype(ints_)().swap(ints_);
  decltype(floats_)().swap(floats_);
  decltype(bools_)().swap(bools_);
  decltype(arena_)().swap(arena_);
  decltype(cells_)().swap(cells_);
  decltype(bytes_)().swap(bytes_);
}

void TColumn::Shrink() {
  shrinkVector(nulls_);
  shrinkVector(ints_);
  shrinkVector(floats_);
  shrinkVector(bools_);
  shrinkVector(arena_);
  shrinkVector(cells_);
  shrinkVector(bytes_);
}

qint64 TColumn::MemoryUsage() const {
  qint64 n = capacityBytes(nulls_) + capacityBytes(ints_) + capacityBytes(floats_) +
             capacityBytes(bools_) + capacityBytes(arena_) + capacityBytes(cells_) +
             capacityBytes(bytes_);
  // Each QByteArray's own buffer is added to the size of the vector that holds the handles.
  for (const QByteArray& b : bytes_) n += b.capacity();
  return n;
}

void TColumn::SetNull(qint64 r) {
  // Text cells are emptied and their characters counted as wasted arena room. Byte cells release
  // their buffer. Numeric slots keep their old value, and the null bit hides it.
  nulls_[size_t(r) >> 6] |= quint64(1) << (r & 63);
  if (storage_ == Storage::Text) {
    Cell& c = cells_[size_t(r)];
    wasted_ += c.length;
    c = {0, 0};
  } else if (storage_ == Storage::Bytes) {
    bytes_[size_t(r)] = QByteArray();
  }
}

void TColumn::SetInt(qint64 r, qint64 v) {
  ints_[size_t(r)] = v;
  clearNull(r);
}

void TColumn::SetFloat(qint64 r, double v) {
  floats_[size_t(r)] = v;
  clearNull(r);
}

void TColumn::SetBool(qint64 r, bool v) {
  bools_[size_t(r)] = v ? 1 : 0;
  clearNull(r);
}

// Stores the text in place when it fits; otherwise it appends it to the end of the arena and
// leaves the old characters as waste.
void TColumn::SetText(qint64 r, QStringView v) {
  // The text may come from this very arena (copying one row's value into another), and the
  // arena may move when it grows: take a private copy first in that case.
  const char16_t* begin = arena_.data();
  // Without this copy, growing the arena could move the very characters being copied.
  if (!arena_.empty() && v.utf16() >= begin && v.utf16() < begin + arena_.size()) {
    const QString copy = v.toString();
    SetText(r, copy);
    return;
  }
  Cell& c = cells_[size_t(r)];
  const size_t len = size_t(v.size());
  // The in-place case, for example "abcdef" overwritten by "abc": 3 characters are moved, 3 are
  // added to wasted_, and the length becomes 3. A null row always takes the append path.
  if (len <= c.length && !IsNull(r)) {
    // Same room or less: overwrite in place.
    if (len) std::memmove(arena_.data() + c.offset, v.utf16(), len * sizeof(char16_t));
    wasted_ += c.length - len;
    c.length = quint32(len);
    clearNull(r);
    return;
  }
  // Compaction runs only when the waste passes the threshold, counted in UTF-16 units, and is also
  // more than half the arena. This keeps the copying cost in proportion to what it frees.
  if (wasted_ > kCompactThreshold && wasted_ * 2 > qint64(arena_.size())) compactArena();
  // Offsets and lengths are quint32, so the arena can never pass that size. Compacting is tried
  // once before the overflow is reported.
  if (arena_.size() + len > std::numeric_limits<quint32>::max()) {
    compactArena();
    if (arena_.size() + len > std::numeric_limits<quint32>::max())
      throw EError(QStringLiteral("文本数据超出了数据集的容量."));
  }
  Cell& cell = cells_[size_t(r)];
  const size_t offset = arena_.size();
  arena_.insert(arena_.end(), v.utf16(), v.utf16() + len);
  // Whatever the row held before becomes waste. For a null row this adds 0, since SetNull zeroed
  // its length.
  wasted_ += cell.length;
  cell = {quint32(offset), quint32(len)};
  clearNull(r);
}

// Copies every cell's live characters into a new arena in row order and points each cell at its
// new offset. Null cells have length 0 and add nothing, so the reserve below is exact.
void TColumn::compactArena() {
  decltype(arena_) fresh;
  fresh.reserve(arena_.size() - size_t(wasted_));
  for (Cell& c : cells_) {
    const size_t offset = fresh.size();
    fresh.insert(fresh.end(), arena_.begin() + c.offset, arena_.begin() + c.offset + c.length);
    c.offset = quint32(offset);
  }
  arena_.swap(fresh);
  wasted_ = 0;
}

void TColumn::SetBytes(qint64 r, const QByteArray& v) {
  bytes_[size_t(r)] = v;
  clearNull(r);
}

QVariant TColumn::Value(qint64 r) const {
  if (storage_ == Storage::None || IsNull(r)) return {};
  switch (storage_) {
    case Storage::None: return {};
    case Storage::Int:
      // DateTime values are kept as local milliseconds in the Int storage and turned back into a
      // QDateTime here.
      if (type_ == TFieldType::DateTime) return dsdetail::msecsToDateTime(ints_[size_t(r)]);
      {
        const qint64 v = ints_[size_t(r)];
        // Values that fit an int come back as int and larger ones as qlonglong; for example,
        // 3000000000 comes back as qlonglong.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
          return QVariant(int(v));
        return QVariant(qlonglong(v));
      }
    case Storage::Float: return floats_[size_t(r)];
    case Storage::Bool: return bools_[size_t(r)] != 0;
    case Storage::Text: return TextAt(r).toString();
    case Storage::Bytes: return bytes_[size_t(r)];
  }
  return {};
}

// Converts only through QVariant's own toX calls. It does not check that the value suits the
// field, and on a computed column it does nothing.
void TColumn::SetValue(qint64 r, const QVariant& v) {
  if (storage_ == Storage::None) return;
  if (v.isNull()) {
    SetNull(r);
    return;
  }
  switch (storage_) {
    case Storage::None: break;
    case Storage::Int:
      if (type_ == TFieldType::DateTime)
        SetInt(r, dsdetail::dateTimeToMsecs(v.toDateTime()));
      else
        SetInt(r, v.toLongLong());
      break;
    case Storage::Float: SetFloat(r, v.toDouble()); break;
    case Storage::Bool: SetBool(r, v.toBool()); break;
    case Storage::Text: SetText(r, v.toString()); break;
    case Storage::Bytes: SetBytes(r, v.toByteArray()); break;
  }
}

// ---------------------------------------------------------------- TDataStore

TColumn* TDataStore::AddColumn(TFieldType type, bool computed) {
  // The new column is padded with nulls up to the rows already allocated, so it lines up with the
  // other columns.
  columns_.push_back(std::make_unique<TColumn>(type, computed));
  TColumn* c = columns_.back().get();
  c->AppendNulls(columnRows_);
  return c;
}

void TDataStore::ClearColumns() {
  columns_.clear();
  ClearRows();
}

// Returns the new physical row id. Columns grow by kRowBlock rows at a time, and columnRows_
// tracks what is allocated while rows_ tracks what is used. A fresh word of the deleted bitmap is
// added at every 64th row.
qint64 TDataStore::NewRow(qint64 seq) {
  if (rows_ == columnRows_) {
    for (auto& c : columns_) c->AppendNulls(kRowBlock);
    columnRows_ += kRowBlock;
  }
  if ((rows_ & 63) == 0) deleted_.push_back(0);
  seq_.push_back(seq);
  return rows_++;
}

void TDataStore::ClearRows() {
  for (auto& c : columns_) c->Clear();
  rows_ = 0;
  columnRows_ = 0;
  decltype(deleted_)().swap(deleted_);
  decltype(seq_)().swap(seq_);
}

// Cuts the columns back to the rows in use before trimming capacity. Setting columnRows_ to rows_
// makes the next NewRow allocate a whole block again.
void TDataStore::Shrink() {
  for (auto& c : columns_) {
    c->Truncate(rows_);
    c->Shrink();
  }
  columnRows_ = rows_;
  shrinkVector(deleted_);
  shrinkVector(seq_);
}

qint64 TDataStore::MemoryUsage() const {
  qint64 n = capacityBytes(deleted_) + capacityBytes(seq_);
  for (const auto& c : columns_) n += c->MemoryUsage();
  return n;
}

// Only text and byte cells are nulled to give their memory back. Numeric cells keep their values.
void TDataStore::MarkDeleted(qint64 r) {
  deleted_[size_t(r) >> 6] |= quint64(1) << (r & 63);
  // Free what can be freed: a deleted row is never shown again.
  for (auto& c : columns_)
    if (c->StorageKind() == TColumn::Storage::Text || c->StorageKind() == TColumn::Storage::Bytes)
      c->SetNull(r);
}

// ---------------------------------------------------------------- conversions

namespace dsdetail {

// The result counts local wall-clock time. For example, a local time one day and one second past
// day zero gives 86401000.
qint64 dateTimeToMsecs(const QDateTime& input) {
  QDateTime dt = input;
  if (dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
  return (dt.date().toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime msecsToDateTime(qint64 ms) {
  // C++ division truncates toward zero, so negative values are moved down one day. With ms = -1,
  // days becomes -1 and rest becomes 86399999, the last millisecond of the day before day zero.
  qint64 days = ms / kMsecsPerDay;
  qint64 rest = ms % kMsecsPerDay;
  if (rest < 0) {
    rest += kMsecsPerDay;
    --days;
  }
  return QDateTime(QDate::fromJulianDay(days + kJulianDayOf1970), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

namespace {

// Reads between minDigits and maxDigits decimal digits at `pos`.
bool readNumber(QStringView s, qsizetype& pos, int minDigits, int maxDigits, int* value) {
  // Stops at maxDigits even if more digits follow, leaving them for the caller to reject. It
  // writes the value and moves pos even when too few digits were read.
  int n = 0;
  int v = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
    v = v * 10 + (s[pos].unicode() - u'0');
    ++pos;
    ++n;
  }
  *value = v;
  return n >= minDigits;
}

bool at(QStringView s, qsizetype pos, char16_t c) { return pos < s.size() && s[pos] == c; }

}  // namespace

// Accepts a four-digit year, a one- or two-digit month and day joined by the same '-' or '/'
// twice, and an optional time h:mm[:ss[.fraction]]. A time starts after 'T' or blanks and may be
// followed by Z or a ±hh[:][mm] offset.
bool parseDateTimeText(QStringView text, qint64* msecs) {
  const QStringView s = text.trimmed();
  qsizetype pos = 0;
  int y, mo, d;
  if (!readNumber(s, pos, 4, 4, &y)) return false;
  if (!at(s, pos, u'-') && !at(s, pos, u'/')) return false;
  const char16_t sep = s[pos++].unicode();
  if (!readNumber(s, pos, 1, 2, &mo) || !at(s, pos, sep)) return false;
  ++pos;
  if (!readNumber(s, pos, 1, 2, &d)) return false;
  const QDate date(y, mo, d);
  if (!date.isValid() || y < 1) return false;
  int h = 0, mi = 0, sec = 0, ms = 0;
  if (pos < s.size()) {
    if (s[pos] != u'T' && s[pos] != u' ') return false;
    while (at(s, pos, u' ')) ++pos;
    if (at(s, pos, u'T')) ++pos;
    if (!readNumber(s, pos, 1, 2, &h) || !at(s, pos, u':')) return false;
    ++pos;
    if (!readNumber(s, pos, 2, 2, &mi)) return false;
    if (at(s, pos, u':')) {
      ++pos;
      if (!readNumber(s, pos, 2, 2, &sec)) return false;
      if (at(s, pos, u'.') || at(s, pos, u',')) {
        ++pos;
        int digits = 0;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
          // Only the first three fraction digits count and shorter fractions are padded: ".5"
          // gives 500 ms, while ".1234" gives 123.
          if (digits < 3) ms = ms * 10 + (s[pos].unicode() - u'0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return false;
        for (int i = digits; i < 3; ++i) ms *= 10;
      }
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
  }
  const QTime time(h, mi, sec, ms);
  while (at(s, pos, u' ')) ++pos;
  // Without a zone the wall-clock time is taken as it stands, with no conversion.
  if (pos == s.size()) {
    *msecs = (date.toJulianDay() - kJulianDayOf1970) * kMsecsPerDay + time.msecsSinceStartOfDay();
    return true;
  }
  // A zone suffix: the instant is converted to local wall-clock time.
  int offsetSeconds = 0;
  if (at(s, pos, u'Z')) {
    ++pos;
  } else if (at(s, pos, u'+') || at(s, pos, u'-')) {
    const int sign = s[pos] == u'-' ? -1 : 1;
    ++pos;
    int oh, om = 0;
    if (!readNumber(s, pos, 2, 2, &oh)) return false;
    if (at(s, pos, u':')) ++pos;
    // The minutes of the offset may be left out only at the very end, so "+08", "+0800" and
    // "+08:00" all pass.
    if (pos < s.size() && !readNumber(s, pos, 2, 2, &om)) return false;
    if (oh > 14 || om > 59) return false;
    offsetSeconds = sign * (oh * 3600 + om * 60);
  } else {
    return false;
  }
  if (pos != s.size()) return false;
  // The text's instant is moved to local time before being counted, so zoned and unzoned texts end
  // in the same local scale.
  const QDateTime instant(date, time, Qt::OffsetFromUTC, offsetSeconds);
  if (!instant.isValid()) return false;
  *msecs = dateTimeToMsecs(instant.toLocalTime());
  return true;
}

// Decimal digits only. An empty string, a blank string or a value past the qint64 range gives
// false.
bool parseIntText(QStringView text, qint64* v) {
  const QStringView s = text.trimmed();
  if (s.isEmpty()) return false;
  bool ok = false;
  *v = s.toLongLong(&ok, 10);
  return ok;
}

bool parseFloatText(QStringView text, double* v) {
  const QStringView s = text.trimmed();
  if (s.isEmpty()) return false;
  // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
      return false;
  }
  bool ok = false;
  *v = QLocale::c().toDouble(s, &ok);
  return ok && std::isfinite(*v);
}

qint64 roundHalfEven(double v) {
  // Example: 2.5 gives 2 and 3.5 gives 4. Callers bound the value before this cast.
  const double r = std::nearbyint(v);  // the default rounding mode sends halves to the even side
  return qint64(r);
}

QString formatFloat(double v) {
  if (v == 0) return QStringLiteral("0");
  // Whole values below 1e15 print with no exponent and no fraction, for example 100000000000000.
  // The zero test before it also prints -0.0 as "0".
  if (std::fabs(v) < 1e15 && std::trunc(v) == v) return QString::number(qint64(v));
  // Fifteen significant digits, as a double holds them: sums such as 0.1 + 0.2 show as 0.3, not
  // with the binary rest of the last place.
  return QString::number(v, 'g', 15);
}

bool isTextType(TFieldType type) {
  return type == TFieldType::String || type == TFieldType::WideString || type == TFieldType::Memo;
}

namespace {



QString textOf(const QVariant& v) {
  // Byte arrays are read as UTF-8 wherever text is wanted.
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}

// A value that does not fit its field is nearly always one an operator typed: the message names
// the field by the caption the operator sees.
[[noreturn]] void conversionError(const QVariant& v, const QString& caption, const QString& what) {
  if (caption.isEmpty()) throw EInputError(QStringLiteral("'%1' 不是有效的%2.").arg(textOf(v), what));
  throw EInputError(QStringLiteral("%3: '%1' 不是有效的%2.").arg(textOf(v), what, caption));
}

[[noreturn]] void rangeError(const QVariant& v, const QString& caption) {
  if (caption.isEmpty()) throw EInputError(QStringLiteral("'%1' 超出了整数的范围.").arg(v.toString()));
  throw EInputError(QStringLiteral("%2: '%1' 超出了整数的范围.").arg(v.toString(), caption));
}

// Text that is empty or only blanks becomes null rather than an error. With lenient set, decimal
// text is also accepted and rounded half to even, so "2.5" gives 2. The 9.2e18 bound stays just
// below the qint64 limit.
QVariant toInteger(const QVariant& v, const QString& name, bool lenient) {
  const int t = v.typeId();
  if (t == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
  if (t == QMetaType::ULongLong) {
    if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
      rangeError(v, name);
    return qlonglong(v.toULongLong());
  }
  if (IsFloatMetaType(t)) {
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
      rangeError(v, name);
    return qlonglong(roundHalfEven(d));
  }
  if (IsNumberMetaType(t)) return qlonglong(v.toLongLong());
  if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
    const QString s = textOf(v);
    if (s.trimmed().isEmpty()) return {};
    qint64 i;
    if (parseIntText(s, &i)) return qlonglong(i);
    double d;
    if (lenient && parseFloatText(s, &d) && std::fabs(d) < 9.2e18) return qlonglong(roundHalfEven(d));
    conversionError(v, name, QStringLiteral("整数"));
  }
  conversionError(v, name, QStringLiteral("整数"));
}

QVariant toFloat(const QVariant& v, const QString& name) {
  const int t = v.typeId();
  if (t == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
  if (IsNumberMetaType(t)) return v.toDouble();
  if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
    const QString s = textOf(v);
    if (s.trimmed().isEmpty()) return {};
    double d;
    if (parseFloatText(s, &d)) return d;
  }
  conversionError(v, name, QStringLiteral("数值"));
}

QVariant toBoolean(const QVariant& v, const QString& name) {
  const int t = v.typeId();
  if (t == QMetaType::Bool) return v.toBool();
  // Any nonzero number is true.
  if (IsNumberMetaType(t)) return v.toDouble() != 0;
  if (t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar) {
    const QString s = textOf(v).trimmed();
    if (s.isEmpty()) return {};
    // The words are compared case-insensitively after trimming. Any other text is an error.
    static const char* const trues[] = {"true", "t", "yes", "y", "1"};
    static const char* const falses[] = {"false", "f", "no", "n", "0"};
    for (const char* w : trues)
      if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    for (const char* w : falses)
      if (s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return false;
  }
  conversionError(v, name, QStringLiteral("逻辑值"));
}

// Every result is in local time. An invalid QDateTime or QDate gives null, and a QDate alone
// becomes midnight of that day.
QVariant toDateTime(const QVariant& v, const QString& name) {
  const int t = v.typeId();
  if (t == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid()) return {};
    return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
  }
  if (t == QMetaType::QDate) {
    const QDate d = v.toDate();
    if (!d.isValid()) return {};
    return QDateTime(d, QTime(0, 0));
  }
  if (t == QMetaType::QString || t == QMetaType::QByteArray) {
    const QString s = textOf(v);
    if (s.trimmed().isEmpty()) return {};
    qint64 ms;
    if (parseDateTimeText(s, &ms)) return msecsToDateTime(ms);
  }
  conversionError(v, name, QStringLiteral("日期"));
}

QVariant toText(const QVariant& v) {
  const int t = v.typeId();
  if (t == QMetaType::QString) return v;
  if (t == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  // Booleans become "True" or "False", floats go through formatFloat, and dates use the field's
  // own date text.
  if (t == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (IsFloatMetaType(t)) return formatFloat(v.toDouble());
  if (t == QMetaType::QDateTime || t == QMetaType::QDate)
    return TField::FormatValue(TFieldType::DateTime, v);
  return v.toString();
}

}  // namespace

// A null input always gives null. For Blob, byte arrays pass through unchanged and anything else
// is converted to text and encoded as UTF-8.
QVariant convertToFieldType(TFieldType type, const QVariant& v, const QString& fieldName, bool lenient) {
  if (v.isNull()) return {};
  switch (type) {
    case TFieldType::Integer: return toInteger(v, fieldName, lenient);
    case TFieldType::Float: return toFloat(v, fieldName);
    case TFieldType::Boolean: return toBoolean(v, fieldName);
    case TFieldType::DateTime: return toDateTime(v, fieldName);
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo: return toText(v);
    case TFieldType::Blob:
      if (v.typeId() == QMetaType::QByteArray) return v;
      return toText(v).toString().toUtf8();
  }
  return {};
}

// Every part carries a type letter and ends with the 0x1f unit, so ("ab","c") and ("a","bc") give
// different keys. A null part is the single 0x01 unit.
void appendKeyPart(QString& key, const QVariant& v) {
  if (v.isNull()) {
    key += QChar(1);
  } else {
    switch (v.typeId()) {
      // Booleans and whole doubles below 9e15 share the 'i' form with integers, so true matches 1
      // and 2.0 matches 2. Other doubles use 17 significant digits, which keeps distinct values
      // distinct.
      case QMetaType::Bool: key += v.toBool() ? u"i1" : u"i0"; break;
      case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 9e15)
          key += u'i' + QString::number(qint64(d));
        else
          key += u'f' + QString::number(d, 'g', 17);
        break;
      }
      case QMetaType::QDateTime: key += u'd' + QString::number(dateTimeToMsecs(v.toDateTime())); break;
      case QMetaType::QString: key += u's' + v.toString(); break;
      case QMetaType::QByteArray: key += u'b' + QString::fromLatin1(v.toByteArray().toHex()); break;
      default:
        if (IsNumberMetaType(v.typeId()))
          key += u'i' + QString::number(v.toLongLong());
        else
          key += u's' + v.toString();
    }
  }
  key += QChar(0x1f);
}

}  // namespace dsdetail
