/*
 * A pick-only combo box bound to a lookup field. SetLookup fills the names, with a blank first
 * item when offered, and subscribes to the dataset. Refresh shows the current record's name again,
 * and choose writes a user's pick back. The showing_ flag marks index changes made by the code
 * itself, so choose ignores them.
 */
#include "documents/forms/lookupcombobox.h"

#include "data/workcopy/dataset.h"
#include "documents/lookupidfld.h"
#include "ui/base/command.h"

TLookupComboBox::TLookupComboBox(QWidget* parent) : TqxComboBox(parent) {
  setEditable(false);  // only the list's names mean anything
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { RunCommand([&] { choose(index); }); });
}

void TLookupComboBox::SetLookup(TLookupIdFld* field, TEmptyEntry empty) {
  // Rebinding first drops every connection from the old dataset to this box.
  if (field_) disconnect(field_->Field->DataSet(), nullptr, this, nullptr);
  field_ = field;
  offersEmpty_ = empty == TEmptyEntry::Offered;
  showing_ = true;
  clear();
  if (field_) {
    if (offersEmpty_) addItem(QString());
    addItems(field_->Names());
  }
  showing_ = false;
  if (!field_) return;
  TDataSet* ds = field_->Field->DataSet();
  connect(ds, &TDataSet::DataReset, this, &TLookupComboBox::Refresh);
  connect(ds, &TDataSet::CurrentChanged, this, &TLookupComboBox::Refresh);
  connect(ds, &TDataSet::StateChanged, this, &TLookupComboBox::Refresh);
  connect(ds, &TDataSet::FieldChanged, this, [this](TField* f) {
    // A change of the name field counts too, not only a change of the integer.
    if (field_ && (f == field_->Field || f == field_->NameFld)) Refresh();
  });
  Refresh();
}

bool TLookupComboBox::hasRecord() const {
  const TDataSet* ds = field_->Field->DataSet();
  return ds->Active() && (!ds->IsEmpty() || ds->State() == TDataSetState::Insert);
}

void TLookupComboBox::Refresh() {
  if (!field_) return;
  // With no record, or with a null integer, the name is empty; in a box that offers the blank
  // entry, that empty name finds item 0.
  const QString name = hasRecord() && !field_->Field->IsNull() ? field_->NameFld->AsString() : QString();
  const int index = findText(name);
  showing_ = true;
  // With a record and the blank entry offered, a name missing from the list falls back to item 0
  // rather than -1; without the blank entry a missing name shows no item.
  setCurrentIndex(hasRecord() && offersEmpty_ ? qMax(0, index) : index);
  showing_ = false;
}

void TLookupComboBox::choose(int index) {
  if (!field_ || showing_) return;
  if (!hasRecord() || index < 0) return Refresh();
  // Item 0 of a box that offers the blank entry means no value; it clears the integer instead of
  // calling SetName.
  const QString name = offersEmpty_ && index == 0 ? QString() : itemText(index);
  const QString shown = field_->Field->IsNull() ? QString() : field_->NameFld->AsString();
  if (name == shown) return;  // picking what is there changes nothing
  TDataSet* ds = field_->Field->DataSet();
  // Only a browsing dataset is put into edit; a dataset already in insert or edit stays in that
  // state.
  if (ds->State() == TDataSetState::Browse) ds->Edit();
  if (name.isEmpty())
    field_->Field->Clear();
  else
    field_->SetName(name);
  // Shows what was actually stored, so an unmatched name does not stay on display.
  Refresh();
}

void TLookupComboBox::setColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);  // a pick-only box paints its face
  setPalette(p);
}

QColor TLookupComboBox::Color() const { return palette().color(QPalette::Base); }
