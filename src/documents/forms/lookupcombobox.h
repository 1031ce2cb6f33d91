#pragma once
// TLookupComboBox: a pick-only drop-down over a lookup field (a direction, a receipt type) of a
// document header or of a finder's criteria. It offers the names of the field's list (and, for a
// criterion, an empty entry first that clears it); picking a name puts the record into edit and
// sets the integer behind it. It follows the record: a reload, a reset or any change of the
// integer shows again what the record holds; with no record it shows nothing.
#include <QPointer>

#include "ui/base/qxcombobox.h"

class TLookupIdFld;

class TLookupComboBox : public TqxComboBox {
  Q_OBJECT
public:
  enum class TEmptyEntry { None, Offered };

  explicit TLookupComboBox(QWidget* parent = nullptr);

  // Binds to `field` (which must outlive the box); the list's names are read now.
  void SetLookup(TLookupIdFld* field, TEmptyEntry empty = TEmptyEntry::None);
  TLookupIdFld* Lookup() const { return field_; }

  // The background when not focused: the window colour, or cream for a record that may not be
  // changed.
  void setColor(const QColor& color);
  QColor Color() const;

  void Refresh();  // shows the current record's name

private:
  void choose(int index);
  bool hasRecord() const;

  QPointer<TLookupIdFld> field_;
  bool offersEmpty_ = false;
  bool showing_ = false;
};
