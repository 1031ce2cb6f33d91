/*
 * Finder criteria for raw-material receipts, with a receipt-type lookup on the criteria record.
 */
#include "documents/materialsinwhere.h"

TMaterialsInWhere::TMaterialsInWhere(QObject* parent) : TBillWhere(parent) {
  TypeIdFld = new TMintypeIdFld(dataSet_, this);
  addTail(TBillKindId::MaterialsIn);
}

void TMaterialsInWhere::ownConditions(QStringList& parts, TDBParameters& params) const {
  // An empty type adds no condition, so receipts of every type are found.
  if (TypeIdFld->Field->IsNull()) return;
  parts << QStringLiteral("TypeId=:TypeId");
  params << DBParam(QStringLiteral("TypeId"), TypeIdFld->Field->AsInteger());
}
