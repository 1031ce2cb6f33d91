/*
 * Header of a raw-material receipt: it adds the receipt type lookup to the common fields and
 * supplies the materialsin insert and update statements, with TypeId as its own parameter.
 */
#include "documents/materialsin.h"

TMaterialsIn::TMaterialsIn(QObject* parent) : TBillHeader(TBillKindId::MaterialsIn, parent) {
  TypeIdFld = new TMintypeIdFld(query_, this);
  addTailFields();
}

QString TMaterialsIn::insertSql() const {
  return QStringLiteral(
      "insert into materialsin(Id, Code, BizDate, SignId, TypeId, Billman, BillTime, Notes)"
      "values(:Id,:Code,:BizDate,:SignId,:TypeId,:Billman,:BillTime,:Notes)");
}

QString TMaterialsIn::updateSql() const {
  // A row changed by someone else since it was read has another RowVer, so this update matches no
  // row.
  return QStringLiteral("update materialsin set BizDate=:BizDate, SignId=:SignId, TypeId=:TypeId, Notes=:Notes, RowVer=RowVer+1 where Id=:Id and RowVer=:RowVer");
}

TDBParameters TMaterialsIn::ownValues() const {
  return {DBParam(QStringLiteral("TypeId"), TypeIdFld->Field->AsInteger())};
}
