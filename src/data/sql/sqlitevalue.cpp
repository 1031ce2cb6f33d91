/*
 * Converts values to the forms kept in the SQLite file and binds them straight to library
 * statements, picking the library's bind call by the value's type after that conversion.
 */
#include "data/sql/sqlitevalue.h"

#include "data/workcopy/varianttype.h"

#include <sqlite3.h>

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
      // Booleans leave as the integers 1 and 0, so they are bound by the integer branch below.
      return v.toBool() ? 1 : 0;
    default:
      return v;
  }
}

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.isValid() || !db.driver()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The driver's handle variant holds the sqlite3 pointer itself; data() points at that pointer,
  // hence the double indirection.
  return handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
}

bool BindSqliteValues(sqlite3_stmt* stmt, const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) {
    const QVariant v = ToSqliteValue(values[i]);
    // The library numbers markers from 1.
    const int at = i + 1;
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(stmt, at);
    } else {
      const int type = v.typeId();
      if (IsIntegerMetaType(type)) {
        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
      } else if (IsFloatMetaType(type)) {
        rc = sqlite3_bind_double(stmt, at, v.toDouble());
      } else if (type == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT has the library copy the bytes, so the local arrays may go away after
        // the call.
        rc = sqlite3_bind_blob(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      } else {
        const QString s = v.toString();
        // The length is in bytes: two per UTF-16 unit.
        rc = sqlite3_bind_text16(stmt, at, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
      }
    }
    // Markers bound before the refused one stay bound.
    if (rc != SQLITE_OK) return false;
  }
  return true;
}
