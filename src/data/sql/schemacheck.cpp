/*
 * Checks an opened database before use and returns an empty text when it fits, otherwise the
 * operator's message. For SQLite the order is: query failure, no tables at all, a foreign
 * application_id, missing required tables, then a structure version newer than kSchemaVersion. For
 * PostgreSQL it is a query failure, no required tables at all, then some missing. Both compare
 * lower-cased table names against RequiredTables.
 */
#include "data/sql/schemacheck.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Lower-case names of the tables the query lists; an empty set with `error` set on failure.
QSet<QString> tableNames(QSqlDatabase& db, const QString& sql, QString& error) {
  QSet<QString> names;
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    // The database's own text is preferred, with the driver's text when that is empty.
    error = q.lastError().databaseText().trimmed();
    if (error.isEmpty()) error = q.lastError().text();
    return names;
  }
  while (q.next()) names.insert(q.value(0).toString().toLower());
  return names;
}

QStringList missingTables(const QSet<QString>& present) {
  QStringList missing;
  for (const QString& table : RequiredTables())
    if (!present.contains(table)) missing << table;
  return missing;
}

int pragmaValue(QSqlDatabase& db, const char* pragma) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) || !q.next()) return 0;
  return q.value(0).toInt();
}

const QString kRemedy = QStringLiteral("请从备份恢复数据库, 或用 mochuan-initdb 重新创建.");

}  // namespace

const QStringList& RequiredTables() {
  static const QStringList tables = {
      QStringLiteral("materialclass"), QStringLiteral("productclass"),  QStringLiteral("materials"),
      QStringLiteral("products"),      QStringLiteral("productbom"),    QStringLiteral("touchans"),
      QStringLiteral("materialsintype"), QStringLiteral("materialsin"), QStringLiteral("materialsindl"),
      QStringLiteral("materialsout"),  QStringLiteral("materialsoutdl"), QStringLiteral("productsin"),
      QStringLiteral("productsindl"),  QStringLiteral("operator"),      QStringLiteral("company"),
      QStringLiteral("keyvalue"),      QStringLiteral("syscols"),       QStringLiteral("report"),
      QStringLiteral("backup")};
  return tables;
}

QString CheckSqliteSchema(QSqlDatabase& db, const QString& where) {
  QString error;
  const QSet<QString> present =
      tableNames(db, QStringLiteral("select name from sqlite_master where type = 'table'"), error);
  if (!error.isEmpty()) return error;
  if (present.isEmpty())
    return QStringLiteral("数据库文件 %1 中没有任何数据表: 它可能是一次没有完成的创建留下的.\r\n").arg(where) + kRemedy;
  const int applicationId = pragmaValue(db, "application_id");
  // An id of 0 is accepted, as in a file that never set one.
  if (applicationId != 0 && applicationId != kSqliteApplicationId)
    return QStringLiteral("文件 %1 不是本系统的数据库.").arg(where);
  const QStringList missing = missingTables(present);
  if (!missing.isEmpty())
    return QStringLiteral("文件 %1 不是完整的本系统数据库, 缺少数据表: %2.\r\n")
               .arg(where, missing.join(QStringLiteral(", "))) +
           kRemedy;
  const int version = pragmaValue(db, "user_version");
  // Only a newer structure is refused; an older one passes.
  if (version > kSchemaVersion)
    return QStringLiteral("数据库文件 %1 的结构版本 (%2) 比本程序支持的版本 (%3) 新, 请使用新版的程序.")
        .arg(where)
        .arg(version)
        .arg(kSchemaVersion);
  return {};
}

QString CheckPostgresSchema(QSqlDatabase& db, const QString& where) {
  QString error;
  const QSet<QString> present =
      tableNames(db,
                 QStringLiteral("select table_name from information_schema.tables "
                                "where table_schema = current_schema()"),
                 error);
  if (!error.isEmpty()) return error;
  const QStringList missing = missingTables(present);
  // When every table is missing the database was never created, which gets a different message
  // from a partly missing set.
  if (missing.size() == RequiredTables().size())
    return QStringLiteral("数据库 %1 中没有本系统的数据表: 请先用 mochuan-initdb 创建.").arg(where);
  if (!missing.isEmpty())
    return QStringLiteral("数据库 %1 不完整, 缺少数据表: %2.").arg(where, missing.join(QStringLiteral(", ")));
  return {};
}
