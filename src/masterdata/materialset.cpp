#include "masterdata/materialset.h"

#include "admin/captions.h"
#include "admin/operator.h"

namespace {
QString materialCaption(const QString& field) { return MaterialCaption(field); }
}  // namespace

TMaterialFilter::TMaterialFilter(QObject* parent) : TItemFilter(materialCaption, parent) {}

TMaterialSet::TMaterialSet(QObject* parent)
    : TItemSet(QStringLiteral("Materials"), QStringLiteral("Price"), {50, 50, 50, 200, 50, 50, 50, 50},
               materialCaption, new TMaterialFilter, parent) {
  PriceFld = FirstNumberFld();
  PriceFld->SetVisible(ShowPrices);
  StockFld = AddField(TFieldType::Float, QStringLiteral("Stock"), MaterialCaption(QStringLiteral("Stock")), true);
  StockFld->SetReadOnly(true);
}
