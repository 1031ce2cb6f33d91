#include "ui/base/qxfieldlink.h"

#include "data/workcopy/dataset.h"
#include "data/errors.h"
#include "ui/base/command.h"

TqxFieldLink::TqxFieldLink(QObject* control, TextGetter text, TextSetter show)
    : QObject(control), text_(std::move(text)), show_(std::move(show)) {}

void TqxFieldLink::SetDataField(TDataSet* dataSet, const QString& fieldName) {
  if (dataSet_) disconnect(dataSet_, nullptr, this, nullptr);
  dataSet_ = fieldName.isEmpty() ? nullptr : dataSet;
  fieldName_ = dataSet_ ? fieldName : QString();
  modified_ = false;
  if (!dataSet_) return;
  connect(dataSet_, &TDataSet::CurrentChanged, this, &TqxFieldLink::Refresh);
  connect(dataSet_, &TDataSet::DataReset, this, &TqxFieldLink::Refresh);
  connect(dataSet_, &TDataSet::FieldChanged, this, &TqxFieldLink::onFieldChanged);
  // Errors here must reach whoever asked for the record (Post, FlushEdits), so that a record
  // with text that does not fit its field is not stored without it.
  connect(dataSet_, &TDataSet::UpdateRecordRequested, this, &TqxFieldLink::UpdateRecord);
  Refresh();
}

TDataSet* TqxFieldLink::DataSet() const { return dataSet_; }

TField* TqxFieldLink::Field() const { return dataSet_ ? dataSet_->FindField(fieldName_) : nullptr; }

bool TqxFieldLink::canEdit() const {
  const TField* f = Field();
  return f && dataSet_->Active() && f->CanModify();
}

void TqxFieldLink::UserEdited() {
  if (!dataSet_) return;
  // Like typing into a bound box anywhere: the record goes into edit mode at the first key.
  // Where it cannot, the key has no effect.
  const bool editing = canEdit() && RunCommand([this] {
                         if (dataSet_->State() == TDataSetState::Browse) dataSet_->Edit();
                       });
  if (!editing) Refresh();
}

void TqxFieldLink::TextChanged() {
  if (!showing_ && dataSet_) modified_ = true;
}

void TqxFieldLink::EditingFinished() {
  // On failure the text stays as typed, so that the user can correct it; Post refuses it again.
  RunCommand([this] { UpdateRecord(); });
}

void TqxFieldLink::UpdateRecord() {
  TField* f = Field();
  if (!modified_ || !f || !dataSet_->Active()) return;
  const QString text = text_();
  if (text == f->AsString()) {
    modified_ = false;
    return;
  }
  if (!f->CanModify()) throw EError(QStringLiteral("字段 '%1' 不能修改.").arg(f->DisplayLabel()));
  if (dataSet_->State() == TDataSetState::Browse) dataSet_->Edit();
  if (text.isEmpty())
    f->Clear();
  else
    f->SetValue(text);  // converts to the field's type, or raises with the field's name
  modified_ = false;
  Refresh();  // the stored form: "1.50" shows as 1.5
}

void TqxFieldLink::Refresh() {
  const TField* f = Field();
  const QString text = f ? f->AsString() : QString();  // null, no record or closed: empty
  showing_ = true;
  show_(text);
  showing_ = false;
  modified_ = false;
}

void TqxFieldLink::onFieldChanged(TField* field) {
  if (field == Field()) Refresh();
}
