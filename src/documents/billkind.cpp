/*
 * Maps each document kind to its fixed description. The table is a function-local static built on
 * first use and returned by reference, so the references that headers, lines and lists keep stay
 * valid for the whole run.
 */
#include "documents/billkind.h"

#include "admin/rights.h"

const TBillKind& BillKind(TBillKindId id) {
  static const TBillKind kinds[] = {
      {TBillKindId::MaterialsIn, QStringLiteral("原料入库"), QStringLiteral("materialsin"),
       QStringLiteral("materialsindl"), QStringLiteral("MI"), Right::MaterialReceipt, 2, 7, 8,
       QStringLiteral("MaterialsinBill"), QStringLiteral("MinSignName"), QStringLiteral("入库"),
       QStringLiteral("退库")},
      {TBillKindId::MaterialsOut, QStringLiteral("领料出库"), QStringLiteral("materialsout"),
       QStringLiteral("materialsoutdl"), QStringLiteral("MT"), Right::MaterialIssue, 3, 9, 10,
       QStringLiteral("MaterialsoutBill"), QStringLiteral("MoutSignName"), QStringLiteral("领料"),
       QStringLiteral("退料")},
      {TBillKindId::ProductsIn, QStringLiteral("成品入库"), QStringLiteral("productsin"),
       QStringLiteral("productsindl"), QStringLiteral("MI"), Right::ProductReceipt, 4, 12, 11,
       QStringLiteral("ProductsinBill"), QStringLiteral("PinSignName"), QStringLiteral("入库"),
       QStringLiteral("退库")},
  };
  // The table is indexed by the enum's value, so its rows must stay in the enum's order:
  // MaterialsIn 0, MaterialsOut 1, ProductsIn 2.
  return kinds[int(id)];
}
