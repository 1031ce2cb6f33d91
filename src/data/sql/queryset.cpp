/*
 * Reopens a query with its stored SQL and parameters, keeping bound controls detached during the
 * reopen and then returning to the keyed row; pending edits are posted or cancelled only in the
 * edit or insert state.
 */
#include "data/sql/queryset.h"

#include "data/sql/database.h"
#include "data/errors.h"

TQuerySet::TQuerySet(QObject* parent) : TSqlSet(parent) {}

TQuerySet::~TQuerySet() = default;

void TQuerySet::Refresh(TField* keyField) {
  QVariant key;
  // The key is read before reopening, because the reopen moves the cursor.
  if (keyField && query_->Active() && !query_->IsEmpty()) key = keyField->Value();
  if (query_->Active()) {
    query_->DisableControls();
    try {
      Database->OpenInto(*query_, sql_, params_);
    } catch (...) {
      // Controls are re-attached before the error goes on, so a failed reopen does not leave them
      // frozen.
      query_->EnableControls();
      throw;
    }
    query_->EnableControls();
  }
  // A closed query is not reopened; a null or missing key leaves the cursor where the reopen put
  // it.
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
