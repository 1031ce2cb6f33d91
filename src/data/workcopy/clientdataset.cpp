/*
 * Thin owners of a TDataSet that lives as a Qt child. TCustomWhere keeps exactly one pending
 * insert row that criteria controls edit, and never posts it by itself.
 */
#include "data/workcopy/clientdataset.h"

TQxClientDataSet::TQxClientDataSet(QObject* parent) : QObject(parent), dataSet_(new TDataSet(this)) {}

// Closes the set before the QObject parent deletes it as a child.
TQxClientDataSet::~TQxClientDataSet() { dataSet_->Close(); }

TField* TQxClientDataSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible,
                                   TFieldKind kind) {
  return dataSet_->AddField(type, name, label, visible, -1, kind);
}

TField* TQxClientDataSet::AddFieldDef(TFieldType type, const QString& name, const QString& label, bool visible,
                                      int size) {
  return dataSet_->AddField(type, name, label, visible, size);
}

void TCustomWhere::Start() {
  // On an already open set this only appends a fresh row after any pending one is settled.
  if (!dataSet_->Active()) dataSet_->CreateDataSet();
  dataSet_->Append();
}

void TCustomWhere::Reset() {
  dataSet_->Cancel();
  dataSet_->Append();
}

void TCustomWhere::FlushEdits() {
  const auto state = dataSet_->State();
  // Outside edit or insert, no bound control holds typed text for the row, so nothing is
  // requested.
  if (state == TDataSetState::Edit || state == TDataSetState::Insert) dataSet_->UpdateRecord();
}
