#pragma once
// The raw-material receipts a finder lists, with their type.
#include "documents/billlist.h"
#include "documents/materialsinwhere.h"
#include "documents/mintypeidfld.h"

class TMaterialsInList : public TBillList {
  Q_OBJECT
public:
  explicit TMaterialsInList(QObject* parent = nullptr);

  TMaterialsInWhere* Where() const { return static_cast<TMaterialsInWhere*>(TBillList::Where()); }
  TMintypeIdFld* TypeIdFld;
};
