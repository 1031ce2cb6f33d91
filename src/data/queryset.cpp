/*
 * Wraps one TDataSet owned as a Qt child, remembering the last SQL and parameters so Refresh can
 * run them again. Open rebuilds the fields for each statement until AddField has made them
 * persistent.
 */
#include "data/queryset.h"

#include "data/database.h"
#include "data/errors.h"

TQuerySet::TQuerySet(QObject* parent) : QObject(parent), query_(new TDataSet(this)) {}

TQuerySet::~TQuerySet() = default;

int TQuerySet::Open(const QString& sql, const TDBParameters& params) {
  sql_ = sql;
  params_ = params;
  // Cleared fields let OpenInto create them from the statement's columns; persistent fields stay,
  // and result columns are matched to them by name.
  if (!persistentFields_) {
    query_->Close();
    query_->ClearFields();
  }
  return Database->OpenInto(*query_, sql, params);
}

TField* TQuerySet::AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                            int size, TFieldKind kind) {
  persistentFields_ = true;
  // The size goes to the dataset as -1 and is set afterwards only when the caller gave one that is
  // not negative.
  TField* field = query_->AddField(type, name, label, visible, -1, kind);
  if (size >= 0) field->SetSize(size);
  return field;
}

void TQuerySet::Refresh(TField* keyField) {
  QVariant key;
  // The key is read before reopening moves the cursor; a closed or empty set gives no key and so
  // no Locate.
  if (keyField && query_->Active() && !query_->IsEmpty()) key = keyField->Value();
  if (query_->Active()) {
    query_->DisableControls();
    try {
      Database->OpenInto(*query_, sql_, params_);
    } catch (...) {
      query_->EnableControls();
      throw;
    }
    query_->EnableControls();
  }
  // A null key, such as an unset key column, skips Locate.
  if (keyField && key.isValid() && !key.isNull()) query_->Locate(keyField->FieldName(), key);
}

void TQuerySet::FlushEdits() {
  const auto state = query_->State();
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) query_->UpdateRecord();
}

void TQuerySet::CancelEdits() {
  const auto state = query_->State();
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) query_->Cancel();
}
