#include "masterdata/productset.h"

#include "admin/captions.h"
#include "data/sql/database.h"

namespace {
QString productCaption(const QString& field) { return ProductCaption(field); }
}  // namespace

TProductFilter::TProductFilter(QObject* parent) : TItemFilter(productCaption, parent) {}

TProductSet::TProductSet(QObject* parent)
    : TItemSet(QStringLiteral("Products"), QStringLiteral("F1"), {30, 30, 20, 200, 30, 20, 20, 10}, productCaption,
               new TProductFilter, parent) {
  F1Fld = FirstNumberFld();
}

int TProductSet::deleteRows(int id) {
  // Both statements run in the caller's transaction: a product the database keeps (it has
  // production orders) keeps its bill of materials too.
  Database->Execute(QStringLiteral("delete from productbom where ProductId=:ProductId"),
                    {DBParam(QStringLiteral("ProductId"), id)});
  return TItemSet::deleteRows(id);
}
