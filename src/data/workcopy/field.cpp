/*
 * TField is a handle onto one field of its owning TDataSet: it keeps the type, name, kind, display
 * settings and lookup settings, while the values themselves are read and written through the
 * owner's private part by the field's index. The As* accessors start from Value(), map a null cell
 * to a zero-like default and otherwise convert through convertToFieldType, which raises
 * EInputError naming the DisplayLabel when the value does not fit. FormatValue turns a value into
 * text, and the display-format overload falls back to the plain one whenever the format does not
 * apply. A field with no owner or a negative index reads as null and refuses writes.
 */
#include <algorithm>
#include <limits>

#include "data/workcopy/dataset.h"
#include "data/workcopy/dataset_p.h"
#include "data/errors.h"

using namespace dsdetail;

TField::TField(TDataSet* owner, TFieldType type, const QString& name, TFieldKind kind)
    : owner_(owner), type_(type), name_(name), kind_(kind) {}

int TField::Index() const { return index_; }

// An explicit width above 0 wins; otherwise a pixel width by type. Examples: String of size 100 is
// capped to 40 chars, giving 40*7+8 = 288; Memo of size 0 gives 30*7+8 = 218; size 2 gives 22,
// raised to the 40 minimum.
int TField::DisplayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case TFieldType::Integer: return 64;
    case TFieldType::Float: return 80;
    case TFieldType::DateTime: return 88;
    case TFieldType::Boolean: return 48;
    case TFieldType::Blob: return 64;
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo: {
      // About 7 pixels a character plus the cell margins; long texts are capped so that one
      // wide column does not push the others out of sight.
      const int chars = size_ > 0 ? std::min(size_, 40) : (type_ == TFieldType::Memo ? 30 : 20);
      return std::max(chars * 7 + 8, 40);
    }
  }
  return 64;
}

// Only Data fields that are not read-only accept edits; every other kind refuses them.
bool TField::CanModify() const { return kind_ == TFieldKind::Data && !readOnly_; }

void TField::SetLookup(TDataSet* lookupDataSet, const QString& keyFields, const QString& lookupKeyFields,
                       const QString& lookupResultField) {
  lookupDataSet_ = lookupDataSet;
  keyFields_ = keyFields;
  lookupKeyFields_ = lookupKeyFields;
  lookupResultField_ = lookupResultField;
  // Resets this field's cached lookup entry so later reads resolve with the new keys; the bounds
  // check skips fields not yet placed in the owner or beyond the cache vector.
  if (owner_ && index_ >= 0 && size_t(index_) < owner_->d->lookups.size())
    owner_->d->lookups[size_t(index_)] = TLookupCache();
}

QVariant TField::Value() const {
  if (!owner_ || index_ < 0) return {};
  return owner_->d->fieldValue(index_);
}

void TField::SetValue(const QVariant& v) {
  // Writing to a detached field raises EError instead of being silently dropped.
  if (!owner_ || index_ < 0) throw EError(QStringLiteral("字段 '%1' 不属于任何数据集.").arg(name_));
  owner_->d->setFieldValue(index_, v);
}

bool TField::IsNull() const { return Value().isNull(); }

void TField::Clear() { SetValue(QVariant()); }

// Integer fields return the stored value directly; other types go through the lenient conversion,
// so decimal text is accepted as it is on loading. A conversion that yields null, such as empty
// text, gives 0 like a null cell.
qint64 TField::AsLargeInt() const {
  const QVariant v = Value();
  if (v.isNull()) return 0;
  if (type_ == TFieldType::Integer) return v.toLongLong();
  const QVariant i = convertToFieldType(TFieldType::Integer, v, DisplayLabel(), true);
  return i.isNull() ? 0 : i.toLongLong();
}

int TField::AsInteger() const {
  const qint64 v = AsLargeInt();
  // Values outside int raise EInputError instead of wrapping; 3000000000 fails here, though
  // AsLargeInt returns it.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw EInputError(QStringLiteral("%1: %2 超出了整数的范围.").arg(DisplayLabel()).arg(v));
  return int(v);
}

double TField::AsFloat() const {
  const QVariant v = Value();
  if (v.isNull()) return 0;
  // Unlike AsLargeInt this conversion is not lenient, so text that is no number raises EInputError
  // naming the field.
  const QVariant f = convertToFieldType(TFieldType::Float, v, DisplayLabel());
  return f.isNull() ? 0 : f.toDouble();
}

QString TField::AsString() const {
  const QVariant v = Value();
  if (v.isNull()) return QString();
  // Blob bytes are decoded as UTF-8. Other types use the plain FormatValue without displayFormat,
  // so AsString is not affected by the display format.
  if (type_ == TFieldType::Blob) return QString::fromUtf8(v.toByteArray());
  return FormatValue(type_, v);
}

QDateTime TField::AsDateTime() const {
  const QVariant v = Value();
  if (v.isNull()) return QDateTime();
  return convertToFieldType(TFieldType::DateTime, v, DisplayLabel()).toDateTime();
}

bool TField::AsBoolean() const {
  const QVariant v = Value();
  if (v.isNull()) return false;
  return convertToFieldType(TFieldType::Boolean, v, DisplayLabel()).toBool();
}

QByteArray TField::AsBytes() const {
  const QVariant v = Value();
  if (v.isNull()) return QByteArray();
  if (type_ == TFieldType::Blob) return v.toByteArray();
  // Non-blob fields give the UTF-8 bytes of their AsString text.
  return AsString().toUtf8();
}

QString TField::DisplayText() const { return FormatValue(type_, Value(), displayFormat_); }

QString TField::FormatValue(TFieldType type, const QVariant& v, const QString& displayFormat) {
  // Falls back to plain formatting when there is no format, the value is null, the type is not
  // numeric, or the value does not convert to double.
  if (displayFormat.isEmpty() || v.isNull() || (type != TFieldType::Float && type != TFieldType::Integer))
    return FormatValue(type, v);
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return FormatValue(type, v);
  // After the point a "0" is a decimal always shown, a "#" one shown only when it is not a
  // trailing zero ("0.00##" shows 1.5 as 1.50 and 1.23456 as 1.2346).
  const int point = displayFormat.indexOf(u'.');
  int decimals = 0, required = 0;
  for (int i = point + 1; point >= 0 && i < displayFormat.size(); ++i) {
    if (displayFormat.at(i) == u'0') required = ++decimals;
    else if (displayFormat.at(i) == u'#') ++decimals;
  }
  // Worked example "0.00##" with 1.5: decimals 4, required 2, text "1.5000", trailing zeros
  // chopped down to "1.50". With no '.' in the format, decimals stays 0.
  QString text = QString::number(d, 'f', decimals);
  int shown = decimals;
  while (shown > required && text.endsWith(u'0')) {
    text.chop(1);
    --shown;
  }
  // With "0.##" and 2.0: "2.00" is chopped to "2.", and the lone point is dropped, giving "2".
  if (shown == 0 && text.endsWith(u'.')) text.chop(1);
  // Only exactly "-0" is rewritten; for example -0.001 with "0.##" becomes "-0.00", then "-0.",
  // then "-0", and is shown as "0".
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString TField::FormatValue(TFieldType type, const QVariant& v) {
  if (v.isNull()) return QString();
  // Grids call this while painting: a value of an unexpected type shows as its plain text
  // instead of raising.
  switch (type) {
    case TFieldType::DateTime: {
      QDateTime dt;
      if (v.typeId() == QMetaType::QDateTime) {
        dt = v.toDateTime();
      } else if (v.typeId() == QMetaType::QDate) {
        dt = QDateTime(v.toDate(), QTime(0, 0));
      } else {
        qint64 ms;
        // Text that does not parse as a date is shown as it is.
        if (!parseDateTimeText(v.toString(), &ms)) return v.toString();
        dt = msecsToDateTime(ms);
      }
      if (!dt.isValid()) return QString();
      // A value at exactly midnight shows the date only; any other time adds hours, minutes and
      // seconds, with milliseconds never shown.
      if (dt.time().msecsSinceStartOfDay() == 0) return dt.toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case TFieldType::Float: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      return ok ? formatFloat(d) : v.toString();
    }
    case TFieldType::Integer: {
      // An Integer field holding a double is shown through formatFloat, not the variant's own
      // text.
      if (v.typeId() == QMetaType::Double) return formatFloat(v.toDouble());
      return v.toString();
    }
    case TFieldType::Boolean:
      // A text value in a Boolean field is shown as written, not as True or False.
      if (v.typeId() == QMetaType::QString) return v.toString();
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Blob contents are never shown in grids, only this placeholder.
    case TFieldType::Blob: return QStringLiteral("(BLOB)");
    case TFieldType::String:
    case TFieldType::WideString:
    case TFieldType::Memo:
      if (v.typeId() == QMetaType::Double) return formatFloat(v.toDouble());
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return FormatValue(TFieldType::DateTime, v);
      if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
      return v.toString();
  }
  return v.toString();
}
