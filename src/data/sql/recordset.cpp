/*
 * Operations on the owned dataset: deleting rows, joining one field's texts, and scalar look-ups
 * that read field 0 of the first row, including key allocation as max plus one.
 */
#include "data/sql/recordset.h"

#include "data/sql/database.h"

TRecordSet::TRecordSet(QObject* parent) : TSqlSet(parent) {}

TRecordSet::~TRecordSet() = default;

void TRecordSet::DeleteCurrent() {
  if (query_->Active() && !query_->IsEmpty()) query_->Delete();
}

void TRecordSet::DeleteAll() {
  if (!query_->Active()) return;
  query_->DisableControls();
  while (query_->RecordCount() > 0) query_->Delete();
  query_->EnableControls();
}

QString TRecordSet::JoinValues(TField* field, const QString& separator, const QString& current) const {
  if (!query_->Active() || query_->IsEmpty() || !field) return current;
  QString result;
  const int count = query_->RecordCount();
  for (int row = 0; row < count; ++row) {
    // The separator goes only between rows: rows A and B with ", " give "A, B".
    if (row > 0) result += separator;
    result += query_->DisplayTextAt(row, field->Index());
  }
  return result;
}

QVariant TRecordSet::Value0() const {
  if (!query_->Active() || query_->IsEmpty() || query_->FieldCount() == 0) return {};
  return query_->ValueAt(0, 0);
}

int TRecordSet::NextKey(const QString& table, const QString& column) {
  Database->LockKeys(table);
  // Run under the table's key lock; on an empty table max is null, and toInt gives 0, so the first
  // key is 1.
  return NextId(QStringLiteral("select max(%1) from %2").arg(column, table));
}

int TRecordSet::NextId(const QString& sql, const TDBParameters& params) {
  Open(sql, params);
  return Value0().toInt() + 1;
}
