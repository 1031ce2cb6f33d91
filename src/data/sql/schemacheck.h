#pragma once
// Whether a database holds the tables of this program, checked when a connection is made: a file
// left empty or half-built must be refused with a clear reason, not reached as "connected" and
// then fail at the first query.
#include <QString>
#include <QStringList>

class QSqlDatabase;

// SQLite files made by our installer carry these in their header (PRAGMA application_id /
// user_version). Files from before the stamp have both at 0 and are judged by their tables.
inline constexpr int kSqliteApplicationId = 0x4D434831;  // "MCH1"
inline constexpr int kSchemaVersion = 2;  // 2: row versions

// The tables every database of this program has.
const QStringList& RequiredTables();

// Checks the open connection `db`; returns an empty string when it holds our schema, otherwise
// the reason in words for the operator. `where` names the file or database in the message.
QString CheckSqliteSchema(QSqlDatabase& db, const QString& where);
QString CheckPostgresSchema(QSqlDatabase& db, const QString& where);
