#pragma once
// Row versions: every save of a material, product, bill-of-materials line, order or document
// counts the row's RowVer up, and writes only where the row still has the version it had when
// it was loaded. Two operators changing one record thus never overwrite each other unseen: the
// second save writes nothing and is told why.
#include <QString>

#include "data/errors.h"

class TField;

inline const QString kRecordChangedText = QStringLiteral("该记录已被其他操作员修改,请刷新后再改.");
inline const QString kDocumentChangedText = QStringLiteral("该单据已被其他操作员修改,请刷新后再改.");

// The condition and the count that a guarded update appends to its SET list and WHERE clause.
inline const QString kNextRowVersion = QStringLiteral("RowVer=RowVer+1");
inline const QString kSameRowVersion = QStringLiteral("RowVer=:RowVer");

// A save or approval refused because another client changed the row since it was loaded; the
// windows read the record again.
class ERowOvertaken : public EInputError {
public:
  using EInputError::EInputError;
};

// The version a loaded row was read with (a row from before versions counts as 1).
int LoadedRowVersion(const TField* rowVer);

// After a guarded update of the row `id` of `table` wrote nothing: when the row is still there
// another client changed it meanwhile, and ERowOvertaken(changedText) is raised; when it is gone the
// caller goes on to report a deleted row.
void RaiseIfOvertaken(const QString& table, int id, const QString& changedText);
