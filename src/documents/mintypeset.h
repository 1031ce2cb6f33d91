#pragma once
// The receipt types of raw-material receipts (table materialsintype, never written here), read
// once when the set is made. Every object that shows a type has its own copy.
#include "data/sql/queryset.h"

class TMintypeSet : public TQuerySet {
  Q_OBJECT
public:
  explicit TMintypeSet(QObject* parent = nullptr);

  TField* IdFld;
  TField* NameFld;
};
