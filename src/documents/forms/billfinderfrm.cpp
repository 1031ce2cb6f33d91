#include "documents/forms/billfinderfrm.h"

// Placeholder until the finder windows are in: nothing is shown.
TBillFinderFrm* ShowBillFinder(TBill*, std::function<void()>) { return nullptr; }
