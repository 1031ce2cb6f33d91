/*
 * Lists raw-material receipts with the receipt type lookup added before the common tail fields.
 */
#include "documents/materialsinlist.h"

TMaterialsInList::TMaterialsInList(QObject* parent) : TBillList(TBillKindId::MaterialsIn, new TMaterialsInWhere, parent) {
  TypeIdFld = new TMintypeIdFld(query_, this);
  addTailFields();
}
