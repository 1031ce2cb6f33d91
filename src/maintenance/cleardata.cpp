/*
 * Picks the tables for a scope and deletes every row from each inside one transaction, zeroing
 * material stock for the business scope.
 */
#include "maintenance/cleardata.h"

#include "data/sql/database.h"

QStringList ClearedTables(TClearScope scope) {
  QStringList tables = {QStringLiteral("materialsindl"), QStringLiteral("materialsin"),  QStringLiteral("materialsoutdl"),
                        QStringLiteral("materialsout"),  QStringLiteral("productsindl"), QStringLiteral("productsin"),
                        QStringLiteral("touchans")};
  // The All scope appends the three master tables after the seven business ones, ten tables in
  // all.
  if (scope == TClearScope::All)
    tables << QStringLiteral("productbom") << QStringLiteral("products") << QStringLiteral("materials");
  return tables;
}

void ClearData(TClearScope scope) {
  InTransaction([scope] {
    for (const QString& table : ClearedTables(scope)) Database->Execute(QStringLiteral("delete from ") + table);
    // In the All scope the materials were deleted above, so there is no stock left to zero.
    if (scope == TClearScope::Business) Database->Execute(QStringLiteral("update materials set Stock=0"));
  });
}
