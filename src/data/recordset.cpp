/*
 * Holds one TDataSet owned as a Qt child, reused for many look-ups. Besides opening it, it offers
 * helpers that work on the whole result: deleting rows, joining a column's display texts, reading
 * the first cell and deriving the next id.
 */
#include "data/recordset.h"

#include "data/database.h"

TRecordSet::TRecordSet(QObject* parent) : QObject(parent), dataSet_(new TDataSet(this)) {}

TRecordSet::~TRecordSet() = default;

int TRecordSet::Open(const QString& sql, const TDBParameters& params) {
  sql_ = sql;
  // The shared set serves many different look-ups: without persistent fields of its own it
  // takes the columns of each statement anew.
  if (!persistentFields_) {
    dataSet_->Close();
    dataSet_->ClearFields();
  }
  return Database->OpenInto(*dataSet_, sql, params);
}

TField* TRecordSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                             int size, TFieldKind kind) {
  persistentFields_ = true;
  // The size is set only when the caller gave one that is not negative; the dataset itself gets
  // -1.
  TField* field = dataSet_->AddField(type, name, label, visible, -1, kind);
  if (size >= 0) field->SetSize(size);
  return field;
}

void TRecordSet::DeleteCurrent() {
  // Does nothing on a closed or empty set.
  if (dataSet_->Active() && !dataSet_->IsEmpty()) dataSet_->Delete();
}

void TRecordSet::DeleteAll() {
  if (!dataSet_->Active()) return;
  // Deletes until the count reaches 0, with bound controls disabled so they are not updated for
  // each row.
  dataSet_->DisableControls();
  while (dataSet_->RecordCount() > 0) dataSet_->Delete();
  dataSet_->EnableControls();
}

QString TRecordSet::JoinValues(TField* field, const QString& separator, const QString& current) const {
  // Returns `current` unchanged only when there is nothing to join; otherwise it is replaced, e.g.
  // rows "A" and "B" with ", " give "A, B".
  if (!dataSet_->Active() || dataSet_->IsEmpty() || !field) return current;
  QString result;
  const int count = dataSet_->RecordCount();
  for (int row = 0; row < count; ++row) {
    if (row > 0) result += separator;
    result += dataSet_->DisplayTextAt(row, field->Index());
  }
  return result;
}

QVariant TRecordSet::Value0() const {
  // An invalid QVariant when there is no row or no column.
  if (!dataSet_->Active() || dataSet_->IsEmpty() || dataSet_->FieldCount() == 0) return {};
  return dataSet_->ValueAt(0, 0);
}

// The first cell plus one: a result of 41 gives 42, and a null or empty result converts to 0 and
// gives 1.
int TRecordSet::NextId(const QString& sql, const TDBParameters& params) {
  Open(sql, params);
  return Value0().toInt() + 1;
}
