#include "documents/forms/materialsoutfinderfrm.h"

#include "documents/materialsoutlist.h"

// Creates the issue finder on its own list with a single drop-down, the direction.
TMaterialsoutFinderFrm::TMaterialsoutFinderFrm(TBill* owner) : TBillFinderFrm(new TMaterialsOutList, owner, QStringLiteral("MaterialsoutFinderFrm")) {
  auto* list = static_cast<TMaterialsOutList*>(List());
  build({list->Where()->SignIdFld});
}
