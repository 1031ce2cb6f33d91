/*
 * Brings an older database up to the current structure: each table in VersionedTables gains a
 * RowVer column, and both views are made again so that they show it. upgrade runs the statements
 * and throws the failing statement's error text together with its SQL. UpgradeSchema runs upgrade
 * in one transaction, so the caller gets either an empty string or a database left as it was. On
 * SQLite the header's user_version is read first and stamped at the end, so a file that was
 * already upgraded costs one query.
 */
#include "data/sql/schemaupgrade.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "data/sql/schemacheck.h"

namespace {

bool hasColumn(QSqlDatabase& db, bool server, const QString& table, const QString& column) {
  QSqlQuery q(db);
  if (server) {
    q.prepare(QStringLiteral("select 1 from information_schema.columns where table_schema = current_schema() "
                             "and table_name = ? and column_name = ?"));
    q.addBindValue(table.toLower());
    q.addBindValue(column.toLower());
    return q.exec() && q.next();
  }
  if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) return false;
  while (q.next())
    if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The work of the upgrade; throws the failed statement's text.
void upgrade(QSqlDatabase& db, bool server) {
  QSqlQuery q(db);
  const auto run = [&](const QString& sql) {
    if (!q.exec(sql)) throw q.lastError().text() + QStringLiteral("\r\n") + sql;
  };
  // Set when a table gained the column, or when the views were made before it.
  bool viewsBehind = false;
  for (const QString& table : VersionedTables()) {
    if (hasColumn(db, server, table, QStringLiteral("RowVer"))) continue;
    run(QStringLiteral("alter table %1 add column RowVer integer not null default 1").arg(table));
    viewsBehind = true;
  }
  // Views made before the column existed lack it even when every table has it already, so the view
  // is checked too.
  if (!hasColumn(db, server, QStringLiteral("touchanview"), QStringLiteral("RowVer"))) viewsBehind = true;
  if (viewsBehind) {
    // A view's columns are fixed when it is made: made again, it shows the new ones.
    for (const char* view : {"productbomview", "touchanview"}) run(QStringLiteral("drop view if exists %1").arg(QLatin1String(view)));
    for (const QString& view : SchemaViewStatements()) run(view);
  }
  // Only SQLite has the header stamp. On the server the column checks make a repeated run add
  // nothing.
  if (!server) run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

}  // namespace

const QStringList& SchemaViewStatements() {
  static const QStringList views = {
      QStringLiteral(
          "create view productbomview as "
          "select b.Id as DeleId, b.Id as Id, b.ProductId as ProductId, b.MaterialId as MaterialId, "
          "b.Qty as Qty, b.Notes as Notes, b.BomS01 as BomS01, b.BomS02 as BomS02, b.BomS03 as BomS03, "
          "m.Code as MaterialCode, m.Name as MaterialName, m.S1 as MaterialS1, m.S2 as MaterialS2, "
          "m.S3 as MaterialS3, m.S4 as MaterialS4, m.S5 as MaterialS5, m.Price as MaterialPrice, "
          "b.RowVer as RowVer "
          "from productbom b inner join materials m on m.Id = b.MaterialId"),
      QStringLiteral(
          "create view touchanview as "
          "select t.Id as Id, t.ProductId as ProductId, t.TouDate as TouDate, t.Qty as Qty, "
          "t.ComQty as ComQty, t.ComDate as ComDate, t.ComNotes as ComNotes, t.Notes as Notes, "
          "t.Status as Status, p.ClassId as ProductClassId, p.Code as ProductCode, "
          "p.Name as ProductName, p.LookId as ProductLookId, p.S1 as ProductS1, p.S2 as ProductS2, "
          "p.S3 as ProductS3, p.S4 as ProductS4, p.S5 as ProductS5, t.RowVer as RowVer "
          "from touchans t inner join products p on p.Id = t.ProductId"),
  };
  return views;
}

const QStringList& VersionedTables() {
  static const QStringList tables = {QStringLiteral("materials"),   QStringLiteral("products"),
                                     QStringLiteral("productbom"),  QStringLiteral("touchans"),
                                     QStringLiteral("materialsin"), QStringLiteral("materialsout"),
                                     QStringLiteral("productsin")};
  return tables;
}

QString UpgradeSchema(QSqlDatabase& db, bool server) {
  if (!server) {
    QSqlQuery q(db);
    // A stamped version at or above ours means there is nothing to do. An unreadable or older
    // stamp goes on to the full check.
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next() && q.value(0).toInt() >= kSchemaVersion) return {};
  }
  if (!db.transaction()) return db.lastError().text();
  try {
    upgrade(db, server);
  } catch (const QString& failure) {
    // Undoes the columns already added before the failing statement.
    db.rollback();
    return QStringLiteral("数据库结构无法升级到本程序的版本, 没有做任何修改:\r\n") + failure;
  }
  if (!db.commit()) {
    const QString failure = db.lastError().text();
    // Rolled back after a failed commit as well, so the "nothing changed" in the message also
    // holds on this path.
    db.rollback();
    return QStringLiteral("数据库结构无法升级到本程序的版本, 没有做任何修改:\r\n") + failure;
  }
  return {};
}
