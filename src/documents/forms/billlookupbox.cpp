/*
 * Keeps a pick-only combo box in step with a lookup field of a dataset. The names are loaded once,
 * and every reload, move, state change or change of the integer field shows the current record's
 * name again. An item the user activates is written back through the lookup's SetName.
 */
#include "documents/forms/billlookupbox.h"

#include "data/workcopy/dataset.h"
#include "documents/lookupidfld.h"
#include "ui/base/command.h"

TBillLookupBox::TBillLookupBox(QWidget* parent) : TqxComboBox(parent) {
  setEditable(false);
  // activated comes only from the user's own picks, so the code's own index changes never reach
  // picked.
  connect(this, &QComboBox::activated, this, [this](int index) { RunCommand([&] { picked(index); }); });
}

void TBillLookupBox::SetLookup(TLookupIdFld* lookup) {
  lookup_ = lookup;
  clear();
  addItems(lookup->Names());
  TDataSet* ds = lookup->Field->DataSet();
  connect(ds, &TDataSet::CurrentChanged, this, &TBillLookupBox::Refresh);
  connect(ds, &TDataSet::DataReset, this, &TBillLookupBox::Refresh);
  connect(ds, &TDataSet::StateChanged, this, &TBillLookupBox::Refresh);
  connect(ds, &TDataSet::FieldChanged, this, [this](TField* f) {
    if (f == lookup_->Field) Refresh();
  });
  Refresh();
}

void TBillLookupBox::Refresh() {
  if (!lookup_) return;
  const TDataSet* ds = lookup_->Field->DataSet();
  // A record exists when the dataset is open and either has rows or is inserting one; otherwise no
  // item (-1) is shown.
  const bool hasRow = ds->Active() && (!ds->IsEmpty() || ds->State() == TDataSetState::Insert);
  // Silences currentIndexChanged and the box's other signals while the index is set.
  const QSignalBlocker quiet(this);
  setCurrentIndex(hasRow ? findText(lookup_->NameFld->AsString()) : -1);
}

void TBillLookupBox::picked(int index) {
  TDataSet* ds = lookup_->Field->DataSet();
  // With the dataset closed or no item picked, the pick is undone by showing the record again.
  if (!ds->Active() || index < 0) return Refresh();
  if (ds->State() == TDataSetState::Browse) {
    if (ds->IsEmpty()) return Refresh();
    // Picking the name already shown leaves the record in browse.
    if (lookup_->NameFld->AsString() == itemText(index)) return;
    ds->Edit();
  }
  // In edit or insert the name is set at once; Refresh then shows what SetName actually stored,
  // the old name if no list row matched.
  lookup_->SetName(itemText(index));
  Refresh();
}

void TBillLookupBox::setColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);  // a pick-only box paints its face
  setPalette(p);
}

QColor TBillLookupBox::Color() const { return palette().color(QPalette::Base); }
