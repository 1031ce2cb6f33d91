/*
 * Header of a material issue: beside the common fields it holds the production order id and eight
 * product columns. These columns are read through a join of materialsout, touchans and products
 * but never written, since insert and update store only TouchanId. SetTouchan copies an order and
 * its product in from an order view, and checkComplete throws an input error while TouchanId reads
 * as 0.
 */
#include "documents/materialsout.h"

#include "admin/captions.h"
#include "data/errors.h"
#include "production/touchanviewset.h"

TMaterialsOut::TMaterialsOut(QObject* parent) : TBillHeader(TBillKindId::MaterialsOut, parent) {
  // Each product text field is read-only, and its caption comes from the name after the "Product"
  // prefix, e.g. "ProductS1".mid(7) gives "S1".
  const auto text = [this](const char* name, int size) {
    const QString field = QLatin1String(name);
    TField* f = AddField(TFieldType::WideString, field, ProductCaption(field.mid(7)), true, size);
    f->SetReadOnly(true);
    return f;
  };
  // TouchanId stays editable, unlike ProductId and the text columns.
  TouchanIdFld = AddField(TFieldType::Integer, QStringLiteral("TouchanId"), QStringLiteral("TouchanId"), true);
  ProductIdFld = AddField(TFieldType::Integer, QStringLiteral("ProductId"), QStringLiteral("ProductId"), true);
  ProductIdFld->SetReadOnly(true);
  ProductCodeFld = text("ProductCode", 30);
  ProductNameFld = text("ProductName", 50);
  ProductS1Fld = text("ProductS1", 50);
  ProductS2Fld = text("ProductS2", 50);
  ProductS3Fld = text("ProductS3", 50);
  ProductS4Fld = text("ProductS4", 50);
  ProductS5Fld = text("ProductS5", 50);
  addTailFields();
}

QString TMaterialsOut::selectSql() const {
  // The joins are inner, so a header whose order or product row is missing is not read at all.
  return QStringLiteral(
      "select o.*, p.Id as ProductId, p.Code as ProductCode, p.Name as ProductName, p.S1 as ProductS1, "
      "p.S2 as ProductS2, p.S3 as ProductS3, p.S4 as ProductS4, p.S5 as ProductS5 "
      "from materialsout o, touchans t, products p where o.TouchanId=t.Id and t.ProductId=p.Id and o.Id=:Id");
}

QString TMaterialsOut::insertSql() const {
  return QStringLiteral(
      "insert into materialsout(Id, Code, BizDate, TouchanId, SignId, Billman, BillTime, Notes)"
      "values(:Id,:Code,:BizDate,:TouchanId,:SignId,:Billman,:BillTime,:Notes)");
}

QString TMaterialsOut::updateSql() const {
  return QStringLiteral("update materialsout set BizDate=:BizDate, TouchanId=:TouchanId, SignId=:SignId, Notes=:Notes, RowVer=RowVer+1 where Id=:Id and RowVer=:RowVer");
}

TDBParameters TMaterialsOut::ownValues() const {
  return {DBParam(QStringLiteral("TouchanId"), TouchanIdFld->AsInteger())};
}

void TMaterialsOut::checkComplete() const {
  if (TouchanIdFld->AsInteger() == 0) throw EInputError(QStringLiteral("请先选择投产单."));
}

// The order id is copied first, then each product column is copied from the picker's current row,
// paired by name.
void TMaterialsOut::SetTouchan(const TTouchanViewSet& orders) {
  TouchanIdFld->SetValue(orders.IdFld->Value());
  const QList<std::pair<TField*, TField*>> copies = {
      {ProductIdFld, orders.ProductIdFld},   {ProductCodeFld, orders.ProductCodeFld}, {ProductNameFld, orders.ProductNameFld},
      {ProductS1Fld, orders.ProductS1Fld},   {ProductS2Fld, orders.ProductS2Fld},     {ProductS3Fld, orders.ProductS3Fld},
      {ProductS4Fld, orders.ProductS4Fld},   {ProductS5Fld, orders.ProductS5Fld}};
  for (const auto& [mine, theirs] : copies) mine->SetValue(theirs->Value());
}
