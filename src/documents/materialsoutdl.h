#pragma once
// Lines of a material issue (table materialsoutdl).
#include "documents/materiallines.h"

class TMaterialsOutdl : public TMaterialLines {
  Q_OBJECT
public:
  explicit TMaterialsOutdl(QObject* parent = nullptr) : TMaterialLines(TBillKindId::MaterialsOut, parent) {}
};
