#pragma once
// Bringing a database made by an earlier version of the program up to this one's structure, when
// it is connected; and the views, defined once for both engines.
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The statements that create the views (the same on both engines).
const QStringList& SchemaViewStatements();

// The tables whose rows carry a version (RowVer), counted up by every save: a save that finds
// another version than the one it loaded was overtaken by another client.
const QStringList& VersionedTables();

// Adds what an older database lacks (the row versions; the views that show them), in one
// transaction. Returns an empty string on success, otherwise the reason; nothing is changed then.
QString UpgradeSchema(QSqlDatabase& db, bool server);
