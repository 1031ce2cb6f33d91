/*
 * Creates the receipt finder on its own list and builds its drop-downs: the receipt type first,
 * then the direction.
 */
#include "documents/forms/materialsinfinderfrm.h"

#include "documents/materialsinlist.h"

TMaterialsinFinderFrm::TMaterialsinFinderFrm(TBill* owner) : TBillFinderFrm(new TMaterialsInList, owner, QStringLiteral("MaterialsinFinderFrm")) {
  auto* list = static_cast<TMaterialsInList*>(List());
  build({list->Where()->TypeIdFld, list->Where()->SignIdFld});
}
