#pragma once
// How values are kept in the SQLite file, shared by every writer that talks to the library
// directly: dates as ISO text that sorts and compares as text, booleans as 0/1.
#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

QVariant ToSqliteValue(const QVariant& v);
// The library handle behind a Qt SQLite connection; nullptr when there is none.
sqlite3* SqliteHandle(const QSqlDatabase& db);
// Binds `values` in order to the statement's markers, each as ToSqliteValue keeps it; false
// when the library refuses one.
bool BindSqliteValues(sqlite3_stmt* stmt, const QVariantList& values);
