/*
 * Fits the shared item set to materials: the Materials table with Price as the first number, the
 * price shown as ShowPrices allows, and a read-only Stock column. It also rates a stock against
 * the lower limit in F3 and the upper limit in F4.
 */
#include "masterdata/materialset.h"

#include "admin/captions.h"
#include "admin/operator.h"
#include "data/workcopy/dataset.h"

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

// The lower limit is checked first. Stock 5 with lower 10 gives BelowLower; with lower 0 that
// check is skipped.
TStockWarning StockWarning(const QVariant& stock, const QVariant& lowerLimit, const QVariant& upperLimit) {
  const double have = stock.isNull() ? 0.0 : stock.toDouble();
  const double lower = lowerLimit.isNull() ? 0.0 : lowerLimit.toDouble();
  const double upper = upperLimit.isNull() ? 0.0 : upperLimit.toDouble();
  if (lower != 0 && have < lower) return TStockWarning::BelowLower;
  if (upper != 0 && have > upper) return TStockWarning::AboveUpper;
  return TStockWarning::None;
}

TStockWarning TMaterialSet::StockWarningAt(int row) const {
  const TDataSet* q = Query();
  // A closed set, or a row outside 0 to RecordCount-1, gives no warning.
  if (!q->Active() || row < 0 || row >= q->RecordCount()) return TStockWarning::None;
  return StockWarning(q->ValueAt(row, StockFld->Index()), q->ValueAt(row, F3Fld->Index()), q->ValueAt(row, F4Fld->Index()));
}
