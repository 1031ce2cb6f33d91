#pragma once
// The material issues a finder lists (without their order).
#include "documents/billlist.h"
#include "documents/materialsoutwhere.h"

class TMaterialsOutList : public TBillList {
  Q_OBJECT
public:
  explicit TMaterialsOutList(QObject* parent = nullptr) : TBillList(TBillKindId::MaterialsOut, new TMaterialsOutWhere, parent) {
    addTailFields();
  }

  TMaterialsOutWhere* Where() const { return static_cast<TMaterialsOutWhere*>(TBillList::Where()); }
};
