/*
 * Validates text as an integer or a decimal in C-locale form: a shape check by regular expression
 * first, then a real conversion that refuses values out of range.
 */
#include "ui/grids/numbervalidator.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

TNumberValidator::TNumberValidator(Kind kind, QObject* parent) : QValidator(parent), kind_(kind) {}

QValidator::State TNumberValidator::validate(QString& input, int&) const {
  // Empty text is acceptable, so a cell can be cleared.
  if (input.isEmpty()) return Acceptable;
  static const QRegularExpression integerText(QStringLiteral("^[+-]?\\d*$"));
  static const QRegularExpression decimalText(QStringLiteral("^[+-]?\\d*\\.?\\d*$"));
  if (!(kind_ == Integer ? integerText : decimalText).match(input).hasMatch()) return Invalid;
  // The sign and point alone: a number still being typed.
  static const QRegularExpression digit(QStringLiteral("\\d"));
  if (!input.contains(digit)) return Intermediate;
  bool ok = false;
  if (kind_ == Integer) {
    QLocale::c().toLongLong(input, &ok);
    return ok ? Acceptable : Invalid;  // more digits than the field holds
  }
  const double value = QLocale::c().toDouble(input, &ok);
  // Too many digits for a double are refused.
  return ok && std::isfinite(value) ? Acceptable : Invalid;
}
