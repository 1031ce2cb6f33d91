/*
 * Converts values to the SQLite file's forms: dates become zero-padded text whose text order is
 * time order, and booleans become 1 or 0. It also gets the library handle behind a Qt connection.
 */
#include "data/sqlitevalue.h"

#include <QDateTime>
#include <QSqlDriver>

QVariant ToSqliteValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return v;
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
      return v.toBool() ? 1 : 0;
    default:
      return v;
  }
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  return handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
}
