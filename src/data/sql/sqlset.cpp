#include "data/sql/sqlset.h"

#include "data/sql/database.h"

TSqlSet::TSqlSet(QObject* parent) : QObject(parent), query_(new TDataSet(this)) {}

TSqlSet::~TSqlSet() = default;

int TSqlSet::Open(const QString& sql, const TDBParameters& params) {
  sql_ = sql;
  params_ = params;
  // Without declared fields the set takes the columns of each statement anew (the shared
  // look-up set serves many different statements).
  if (!persistentFields_) {
    query_->Close();
    query_->ClearFields();
  }
  return Database->OpenInto(*query_, sql, params);
}

TField* TSqlSet::AddField(TFieldType type, const QString& name, const QString& label, bool visible, int size,
                          TFieldKind kind) {
  persistentFields_ = true;
  TField* field = query_->AddField(type, name, label, visible, -1, kind);
  if (size >= 0) field->SetSize(size);
  return field;
}
