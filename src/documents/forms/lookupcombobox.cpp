#include "documents/forms/lookupcombobox.h"

#include "data/workcopy/dataset.h"
#include "documents/lookupidfld.h"
#include "ui/base/command.h"

TLookupComboBox::TLookupComboBox(QWidget* parent) : TqxComboBox(parent) {
  setEditable(false);  // only the list's names mean anything
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { RunCommand([&] { choose(index); }); });
}

void TLookupComboBox::SetLookup(TLookupIdFld* field) {
  if (field_) disconnect(field_->Field->DataSet(), nullptr, this, nullptr);
  field_ = field;
  showing_ = true;
  clear();
  if (field_) {
    addItem(QString());
    addItems(field_->Names());
  }
  showing_ = false;
  if (!field_) return;
  TDataSet* ds = field_->Field->DataSet();
  connect(ds, &TDataSet::DataReset, this, &TLookupComboBox::showRecord);
  connect(ds, &TDataSet::CurrentChanged, this, &TLookupComboBox::showRecord);
  connect(ds, &TDataSet::FieldChanged, this, [this](TField* f) {
    if (field_ && (f == field_->Field || f == field_->NameFld)) showRecord();
  });
  showRecord();
}

void TLookupComboBox::choose(int index) {
  if (!field_ || showing_) return;
  TDataSet* ds = field_->Field->DataSet();
  if (!ds->Active()) return;
  if (ds->State() == TDataSetState::Browse) ds->Edit();
  if (index <= 0)
    field_->Field->Clear();
  else
    field_->SetName(itemText(index));
  showRecord();
}

void TLookupComboBox::showRecord() {
  if (!field_) return;
  const TDataSet* ds = field_->Field->DataSet();
  const QString name = ds->Active() && !field_->Field->IsNull() ? field_->NameFld->AsString() : QString();
  showing_ = true;
  setCurrentIndex(qMax(0, findText(name)));
  showing_ = false;
}
