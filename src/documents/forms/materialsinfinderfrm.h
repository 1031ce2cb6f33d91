#pragma once
// The finder of the "原料入库" documents (drop-downs: receipt type and direction).
#include "documents/forms/billfinderfrm.h"

class TMaterialsinFinderFrm : public TBillFinderFrm {
  Q_OBJECT
public:
  explicit TMaterialsinFinderFrm(TBill* owner);
};
