#pragma once
// TLookupComboBox: a pick-only drop-down over a lookup field (a direction, a receipt type). It
// offers an empty entry and the names of the field's list; choosing a name sets the integer
// behind it, choosing the empty entry clears it. It follows the record: a reset or any change of
// the integer shows again what the record holds.
#include <QPointer>

#include "ui/base/qxcombobox.h"

class TLookupIdFld;

class TLookupComboBox : public TqxComboBox {
  Q_OBJECT
public:
  explicit TLookupComboBox(QWidget* parent = nullptr);

  // Binds to `field` (which must outlive the box); the list's names are read now.
  void SetLookup(TLookupIdFld* field);
  TLookupIdFld* Lookup() const { return field_; }

private:
  void choose(int index);
  void showRecord();

  QPointer<TLookupIdFld> field_;
  bool showing_ = false;
};
