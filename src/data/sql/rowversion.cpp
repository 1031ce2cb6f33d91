/*
 * Reads a row's loaded version, and after a guarded update that wrote nothing, tells a changed row
 * from a deleted one.
 */
#include "data/sql/rowversion.h"

#include "data/sql/datalayer.h"
#include "data/sql/recordset.h"
#include "data/workcopy/dataset.h"

int LoadedRowVersion(const TField* rowVer) { return rowVer->IsNull() ? 1 : rowVer->AsInteger(); }

void RaiseIfOvertaken(const QString& table, int id, const QString& changedText) {
  // Returns when no row with that Id exists, leaving the deleted case to the caller.
  if (SharedRecordSet->Open(QStringLiteral("select 1 from %1 where Id=:Id").arg(table), {DBParam(QStringLiteral("Id"), id)}) == 0)
    return;
  throw ERowOvertaken(changedText);
}
