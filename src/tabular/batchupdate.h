#pragma once
// The batch update's walk: one value written into one field of several records of a working
// copy, each record posted in memory and handed to the owner's batch procedure, which saves the
// current record to the database.
#include <QList>
#include <QString>
#include <functional>

#include "data/workcopy/dataset.h"

// Makes each record of `rows` current in turn (records are named by bookmark, because posting a
// changed row may re-sort or re-filter the set), puts it into edit, sets `fieldName` from the
// text `value` (the field converts it; an empty text clears it), posts it and calls `batchProc`.
// A record no longer visible is skipped. `restoreCurrent`: bound controls are disabled meanwhile
// and the record current before is made current again (when still visible); otherwise the last
// record handled stays current. A value the field cannot take raises EError at the first record
// (its edit is cancelled); records handled before keep their new values.
void BatchUpdateRecords(TDataSet& ds, const QString& fieldName, const QString& value, const QList<TBookmark>& rows,
                        const std::function<void()>& batchProc, bool restoreCurrent);
