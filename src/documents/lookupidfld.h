#pragma once
// An integer field that stands for a row of a small list (a direction, a receipt type), hidden,
// with a shown lookup text beside it. The object owns its list; choosing a name in the lookup
// (a drop-down in the windows) sets the integer.
#include <QObject>

#include "data/workcopy/dataset.h"

class TLookupIdFld : public QObject {
  Q_OBJECT
public:
  TField* Field;    // the integer, caption its own name, hidden
  TField* NameFld;  // the lookup text, shown

  TDataSet* List() const { return list_; }
  // Sets the integer to the list row named `name`; false (nothing set) when no row has that name.
  // The dataset must be in edit or insert state.
  bool SetName(const QString& name);
  // The names of the list in its order, for a drop-down.
  QStringList Names() const;

protected:
  // Adds both fields to `target` now (so they stand where the owner creates them in its field
  // order). `list` has fields Id and Name; it must outlive the fields' use (the owner keeps it).
  TLookupIdFld(TDataSet* target, const QString& fieldName, const QString& nameField, const QString& nameCaption,
               TDataSet* list, QObject* owner);

private:
  TDataSet* list_;
};
