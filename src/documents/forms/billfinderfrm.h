#pragma once
// The finder of a document kind: a small window that stays on top, lists the documents that
// meet the typed criteria and opens one in the document window that last pressed "查找".
// There is at most one finder per kind; it is destroyed with the controller that first made it.
#include <QPointer>
#include <functional>

#include "documents/bill.h"
#include "ui/base/twinfrm.h"

class TBillFinderFrm;

// Shows the finder of `target`'s kind (making it when there is none) and points it at
// `target`: "打开" loads the chosen document there through GotoBill, hides the finder and then
// calls `afterOpen` (the document window moves the focus to its date editor).
TBillFinderFrm* ShowBillFinder(TBill* target, std::function<void()> afterOpen);
