/*
 * Creates the finished-goods receipt finder on its own list with a single drop-down, the
 * direction.
 */
#include "documents/forms/productsinfinderfrm.h"

#include "documents/productsinlist.h"

TProductsinFinderFrm::TProductsinFinderFrm(TBill* owner) : TBillFinderFrm(new TProductsinList, owner, QStringLiteral("ProductsinFinderFrm")) {
  auto* list = static_cast<TProductsinList*>(List());
  build({list->Where()->SignIdFld});
}
