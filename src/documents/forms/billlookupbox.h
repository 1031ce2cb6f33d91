#pragma once
// TBillLookupBox: a pick-only drop-down over a lookup of a document header (its direction or its
// receipt type). It shows the name the current record's integer stands for and, when the operator
// picks another name, puts the record into edit and sets the integer.
#include "ui/base/qxcombobox.h"

class TLookupIdFld;

class TBillLookupBox : public TqxComboBox {
  Q_OBJECT
public:
  explicit TBillLookupBox(QWidget* parent = nullptr);

  void SetLookup(TLookupIdFld* lookup);
  void setColor(const QColor& color);
  QColor Color() const;

  void Refresh();  // shows the current record's name (none when there is no record)

private:
  void picked(int index);

  TLookupIdFld* lookup_ = nullptr;
};
