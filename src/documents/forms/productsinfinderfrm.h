#pragma once
// The finder of the "成品入库" documents (drop-downs: direction).
#include "documents/forms/billfinderfrm.h"

class TProductsinFinderFrm : public TBillFinderFrm {
  Q_OBJECT
public:
  explicit TProductsinFinderFrm(TBill* owner);
};
