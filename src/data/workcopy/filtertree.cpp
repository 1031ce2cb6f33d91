/*
 * Gives the slow path of the filter tree a three-way comparison of two QVariants. compareVariants
 * tries pairs of types in a fixed order, and the first branch that fits decides the comparison.
 * mirrored turns an ordering round for when the field stands on the right.
 */
#include "data/workcopy/filtertree.h"

#include "data/workcopy/varianttype.h"

namespace filtertree {

CmpOp mirrored(CmpOp op) {
  switch (op) {
    case CmpOp::Lt: return CmpOp::Gt;
    case CmpOp::Gt: return CmpOp::Lt;
    case CmpOp::Le: return CmpOp::Ge;
    case CmpOp::Ge: return CmpOp::Le;
    default: return op;
  }
}

bool compareVariants(const QVariant& a, const QVariant& b, int* result) {
  if (a.isNull() || b.isNull()) return false;
  const int ta = a.typeId(), tb = b.typeId();
  const auto isText = [](int t) { return t == QMetaType::QString || t == QMetaType::QChar; };
  const auto isNum = [](int t) { return IsNumberMetaType(t) || t == QMetaType::Bool; };
  if (isText(ta) && isText(tb)) {
    const int k = a.toString().compare(b.toString(), Qt::CaseInsensitive);
    *result = (k > 0) - (k < 0);
    return true;
  }
  // Date-times come first. The other side must also be a date-time, or a text that parses as one.
  // A date-time against a number cannot be compared, so the comparison gives false.
  if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime) {
    qint64 x, y;
    const auto msecs = [](const QVariant& v, qint64* out) {
      if (v.typeId() == QMetaType::QDateTime) {
        *out = dsdetail::dateTimeToMsecs(v.toDateTime());
        return true;
      }
      return v.typeId() == QMetaType::QString && dsdetail::parseDateTimeText(v.toString(), out);
    };
    if (!msecs(a, &x) || !msecs(b, &y)) return false;
    *result = sign3(x, y);
    return true;
  }
  if (isNum(ta) && isNum(tb)) {
    // Integers and booleans compare exactly as 64-bit integers. Only when either side is Float or
    // Double do both go through double, where NaN cannot be compared.
    if (ta != QMetaType::Double && tb != QMetaType::Double && ta != QMetaType::Float && tb != QMetaType::Float) {
      *result = sign3(a.toLongLong(), b.toLongLong());
      return true;
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) return false;
    *result = sign3(x, y);
    return true;
  }
  // Text against a number compares as numbers when the text parses: '10' against 9 gives 1. Two
  // texts '10' and '9' go through the text branch above and give -1.
  if ((isText(ta) && isNum(tb)) || (isNum(ta) && isText(tb))) {
    double x, y;
    const bool okA = isNum(ta) ? (x = a.toDouble(), true) : dsdetail::parseFloatText(a.toString(), &x);
    const bool okB = isNum(tb) ? (y = b.toDouble(), true) : dsdetail::parseFloatText(b.toString(), &y);
    if (okA && okB) {
      *result = sign3(x, y);
      return true;
    }
  }
  if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray) {
    const int k = a.toByteArray().compare(b.toByteArray());
    *result = (k > 0) - (k < 0);
    return true;
  }
  // Any other pair ends here, including a text that does not parse as a number. Such pairs compare
  // their string forms, ignoring case.
  const int k = a.toString().compare(b.toString(), Qt::CaseInsensitive);
  *result = (k > 0) - (k < 0);
  return true;
}

}  // namespace filtertree
