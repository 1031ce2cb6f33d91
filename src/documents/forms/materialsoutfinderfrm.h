#pragma once
// The finder of the "领料出库" documents (drop-downs: direction).
#include "documents/forms/billfinderfrm.h"

class TMaterialsoutFinderFrm : public TBillFinderFrm {
  Q_OBJECT
public:
  explicit TMaterialsoutFinderFrm(TBill* owner);
};
