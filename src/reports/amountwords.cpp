#include "reports/amountwords.h"

#include <QStringList>
#include <cmath>

namespace {

const QChar kDigits[] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

// One group of four digits (1..9999) with 仟佰拾; zeros inside collapse to one 零, trailing ones
// vanish.
QString groupText(int group) {
  static const QString units[] = {QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"), QString()};
  QString out;
  bool zero = false;
  for (int i = 0, divisor = 1000; i < 4; ++i, divisor /= 10) {
    const int d = group / divisor % 10;
    if (d == 0) {
      zero = !out.isEmpty();
      continue;
    }
    if (zero) out += kDigits[0];
    zero = false;
    out += kDigits[d];
    out += units[i];
  }
  return out;
}

// The yuan part: groups of four digits with 万, 亿, 万亿; a gap of zeros between two written
// groups, or a group below 1000 after a written one, reads 零.
QString yuanText(qint64 yuan) {
  static const QString groupUnits[] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万亿")};
  QList<int> groups;
  for (qint64 rest = yuan; rest > 0; rest /= 10000) groups.prepend(int(rest % 10000));
  QString out;
  bool gap = false;
  for (int i = 0; i < groups.size(); ++i) {
    const int group = groups[i];
    const int unit = groups.size() - 1 - i;
    if (group == 0) {
      gap = !out.isEmpty();
      continue;
    }
    if (!out.isEmpty() && (gap || group < 1000)) out += kDigits[0];
    gap = false;
    out += groupText(group) + groupUnits[std::min(unit, 3)];
  }
  return out;
}

}  // namespace

QString UpperAmount(double amount) {
  // Rounded as the amount is shown with two decimals, so words and figures agree.
  bool ok = false;
  const qint64 fen = QString::number(std::fabs(amount), 'f', 2).remove(u'.').toLongLong(&ok);
  if (!ok) return QString();
  const qint64 yuan = fen / 100;
  const int jiao = int(fen / 10 % 10), cents = int(fen % 10);
  QString out = (amount < 0 && fen > 0) ? QStringLiteral("负") : QString();
  if (fen == 0) return QStringLiteral("零元整");
  if (yuan > 0) out += yuanText(yuan) + u'元';
  if (jiao == 0 && cents == 0) return out + u'整';
  if (jiao > 0) out += QString(kDigits[jiao]) + u'角';
  else if (yuan > 0) out += kDigits[0];
  if (cents > 0) out += QString(kDigits[cents]) + u'分';
  return out;
}
