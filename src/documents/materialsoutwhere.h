#pragma once
// Criteria of the material issue finder.
#include "documents/billwhere.h"

class TMaterialsOutWhere : public TBillWhere {
  Q_OBJECT
public:
  explicit TMaterialsOutWhere(QObject* parent = nullptr) : TBillWhere(parent) { addTail(TBillKindId::MaterialsOut); }
};
