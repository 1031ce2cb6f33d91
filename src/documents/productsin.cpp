/*
 * Header of a finished-product receipt, made of the common fields only and stored in productsin.
 * The update leaves Code, Billman and BillTime as they are and needs the row version that was
 * read.
 */
#include "documents/productsin.h"

TProductsIn::TProductsIn(QObject* parent) : TBillHeader(TBillKindId::ProductsIn, parent) { addTailFields(); }

QString TProductsIn::insertSql() const {
  return QStringLiteral(
      "insert into productsin(Id, Code, BizDate, SignId, Billman, BillTime, Notes)"
      "values(:Id,:Code,:BizDate,:SignId,:Billman,:BillTime,:Notes)");
}

QString TProductsIn::updateSql() const {
  return QStringLiteral("update productsin set BizDate=:BizDate, SignId=:SignId, Notes=:Notes, RowVer=RowVer+1 where Id=:Id and RowVer=:RowVer");
}
