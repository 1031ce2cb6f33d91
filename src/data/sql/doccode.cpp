#include "data/sql/doccode.h"

#include <QRegularExpression>

#include "data/sql/database.h"
#include "data/errors.h"
#include "data/sql/recordset.h"
#include "data/sql/datalayer.h"

namespace {

void checkTableName(const QString& table) {
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!identifier.match(table).hasMatch()) throw EError(QStringLiteral("无效的表名: %1").arg(table));
}

}  // namespace

QString NextDocCode(const QString& stem, const QString& highest) {
  if (highest.isEmpty()) return stem + QStringLiteral("0001");
  bool ok = false;
  const int last = highest.right(4).toInt(&ok);
  if (!ok || highest.size() < 4 || !highest.right(4).at(0).isDigit())
    throw EError(QStringLiteral("单据号 %1 的末四位不是数字,无法生成新的单据号.").arg(highest));
  // A fifth digit would sort before 9999 in the text comparison that finds the highest number,
  // and every later document would get the same number again.
  if (last >= 9999)
    throw EError(QStringLiteral("本月的单据号已经用完(%1 最多 9999 张),无法再保存新单据.").arg(stem));
  return stem + QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
}

QString NewDocCode(const QString& prefix, const QString& table) {
  return NewDocCode(prefix, table, Database->ServerDate().date());
}

QString NewDocCode(const QString& prefix, const QString& table, const QDate& day) {
  checkTableName(table);
  const QString stem = prefix + day.toString(QStringLiteral("yyMM"));
  // Numbers are handed out under the same lock as the table's keys.
  Database->LockKeys(table);
  SharedRecordSet->Open(QStringLiteral("select max(Code) from %1 where Code like :Stem").arg(table),
                        {DBParam(QStringLiteral("Stem"), stem + QLatin1Char('%'))});
  const QVariant highest = SharedRecordSet->Value0();
  return NextDocCode(stem, highest.isNull() ? QString() : highest.toString());
}
