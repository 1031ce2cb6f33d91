#pragma once
// Lines of a raw-material receipt (table materialsindl).
#include "documents/materiallines.h"

class TMaterialsIndl : public TMaterialLines {
  Q_OBJECT
public:
  explicit TMaterialsIndl(QObject* parent = nullptr) : TMaterialLines(TBillKindId::MaterialsIn, parent) {}
};
