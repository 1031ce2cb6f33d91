/*
 * Fills the material requirement list. Three statements read the orders in execution, the BOM
 * lines of their products with the material texts, and every material's stock. ComputeRequirements
 * does the arithmetic, and Calculate then bulk-loads one row per material, taking its texts from
 * the BOM line that first met it. RowState classifies a loaded row as shortage, below limit or
 * covered.
 */
#include "production/mrlset.h"

#include "data/sql/recordset.h"
#include "production/mrlcompute.h"
#include "production/touchanstatus.h"
#include "production/itemtextfields.h"

namespace {

// Columns of the BOM statement.
enum BomColumn { bProductId, bMaterialId, bQty, bFirstText };
constexpr int kTextColumns = 7;  // MaterialCode, MaterialName, MaterialS1 .. MaterialS5

struct TSources {
  // The record sets live through the whole of Calculate, because the loading reads the material
  // texts from bom after the computation.
  TRecordSet orders, bom, stock;
};

// Every statement runs before the list is touched, so a failure leaves the list as it was.
void readSources(TSources& s) {
  const TDBParameters running = {DBParam(QStringLiteral("Status"), TouchanStatus::Running)};
  // Ordering by Id fixes both the order of the result rows and the order in which sums are added.
  s.orders.Open(QStringLiteral("select ProductId, Qty from touchans where Status=:Status order by Id"), running);
  // Only the lines of products in execution matter; the rest would be read and never used.
  s.bom.Open(QStringLiteral("select ProductId, MaterialId, Qty, MaterialCode, MaterialName, MaterialS1, MaterialS2, "
                            "MaterialS3, MaterialS4, MaterialS5 from ProductBomView "
                            "where ProductId in (select ProductId from touchans where Status=:Status) order by Id"),
             running);
  // The columns are taken by position: Id, Stock, and F3, which stockOf reads as the lower limit.
  s.stock.Open(QStringLiteral("select Id, Stock, F3 from materials"));
}

std::vector<TMRLOrder> ordersOf(const TDataSet& ds) {
  std::vector<TMRLOrder> out(size_t(ds.RecordCount()));
  // Column 0 is ProductId and column 1 is Qty; a null quantity converts to 0.
  for (int r = 0; r < ds.RecordCount(); ++r) out[size_t(r)] = {ds.ValueAt(r, 0).toInt(), ds.ValueAt(r, 1).toDouble()};
  return out;
}

std::vector<TMRLBomLine> linesOf(const TDataSet& ds) {
  std::vector<TMRLBomLine> out(size_t(ds.RecordCount()));
  // One line per bom row, in the same order, so a line's index is also its bom row; Calculate
  // relies on this through FirstLine.
  for (int r = 0; r < ds.RecordCount(); ++r)
    out[size_t(r)] = {ds.ValueAt(r, bProductId).toInt(), ds.ValueAt(r, bMaterialId).toInt(), ds.ValueAt(r, bQty).toDouble()};
  return out;
}

QHash<int, TMRLStock> stockOf(const TDataSet& ds) {
  QHash<int, TMRLStock> out;
  out.reserve(ds.RecordCount());
  for (int r = 0; r < ds.RecordCount(); ++r) {
    TMRLStock s;
    const QVariant stock = ds.ValueAt(r, 1);
    // A null stock stays empty instead of 0, so the list shows no stock, while CompareWithStock
    // still counts it 0 for the shortage.
    if (!stock.isNull()) s.Stock = stock.toDouble();
    s.LowerLimit = ds.ValueAt(r, 2).toDouble();
    // If a material id appears twice, the later row wins, since QHash::insert replaces the earlier
    // one.
    out.insert(ds.ValueAt(r, 0).toInt(), s);
  }
  return out;
}

void loadOptional(TDataSet& ds, qint64 row, const TField* f, const std::optional<double>& v) {
  // An empty optional loads nothing, and the cell stays unset.
  if (v) ds.LoadFloat(row, f->Index(), *v);
}

}  // namespace

TMRLSet::TMRLSet(QObject* parent) : TQxClientDataSet(parent) {
  // The '|' in each label splits the grid's title into two levels, such as 物料 over 需求.
  const auto number = [this](const char* name, const QString& label) {
    return AddField(TFieldType::Float, QLatin1String(name), label, true);
  };
  IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), true);
  MaterialIdFld = AddField(TFieldType::Integer, QStringLiteral("MaterialId"), QString(), true);
  AddItemTextFields(*this, TItemKind::Material, QStringLiteral("Material"),
                    {&MaterialCodeFld, &MaterialNameFld, &MaterialS1Fld, &MaterialS2Fld, &MaterialS3Fld, &MaterialS4Fld, &MaterialS5Fld});
  RequireQtyFld = number("RequireQty", QStringLiteral("物料|需求"));
  StockQtyFld = number("StockQty", QStringLiteral("物料|库存"));
  DuanQtyFld = number("DuanQty", QStringLiteral("物料|短缺"));
  BelowLimitQtyFld = number("BelowLimitQty", QStringLiteral("物料|低于下限"));
  CreateDataSet();
}

void TMRLSet::Calculate() {
  TSources sources;
  readSources(sources);
  const TDataSet& bom = *sources.bom.DataSet();
  const std::vector<TMRLResult> rows =
      ComputeRequirements(ordersOf(*sources.orders.DataSet()), linesOf(bom), stockOf(*sources.stock.DataSet()));

  TDataSet& ds = *dataSet_;
  const TField* texts[kTextColumns] = {MaterialCodeFld, MaterialNameFld, MaterialS1Fld, MaterialS2Fld,
                                       MaterialS3Fld,   MaterialS4Fld,   MaterialS5Fld};
  ds.BeginLoad();
  try {
    for (const TMRLResult& r : rows) {
      const qint64 row = ds.NewLoadRow();
      ds.LoadInt(row, MaterialIdFld->Index(), r.MaterialId);
      for (int t = 0; t < kTextColumns; ++t) {
        // bFirstText + t walks MaterialCode through MaterialS5 in the same order as texts.
        const QVariant v = bom.ValueAt(r.FirstLine, bFirstText + t);
        // A null text is not loaded, rather than being written as an empty string.
        if (!v.isNull()) ds.LoadText(row, texts[t]->Index(), v.toString());
      }
      ds.LoadFloat(row, RequireQtyFld->Index(), r.RequireQty);
      loadOptional(ds, row, StockQtyFld, r.StockQty);
      loadOptional(ds, row, DuanQtyFld, r.DuanQty);
      loadOptional(ds, row, BelowLimitQtyFld, r.BelowLimitQty);
    }
    ds.EndLoad();
  } catch (...) {
    // If loading fails partway, the set is created anew before the exception goes on, so no
    // half-loaded rows remain.
    ds.CreateDataSet();
    throw;
  }
}

TMRLRowState TMRLSet::StateOf(const QVariant& duanQty, const QVariant& belowLimitQty) {
  // A shortage comes before below-limit, since a shortage with a limit sets both: DuanQty -3 with
  // BelowLimitQty -5 gives Shortage.
  if (!duanQty.isNull()) return TMRLRowState::Shortage;
  if (!belowLimitQty.isNull()) return TMRLRowState::BelowLimit;
  return TMRLRowState::Covered;
}

TMRLRowState TMRLSet::RowState(int row) const {
  // row is a data-set row, not a view row.
  return StateOf(dataSet_->ValueAt(row, DuanQtyFld->Index()), dataSet_->ValueAt(row, BelowLimitQtyFld->Index()));
}
