/*
 * Builds the material list of one order: each material's requirement from the product's
 * bill-of-materials lines times the order quantity, the net quantity given out on approved issues,
 * and what remains. LoadTouchan opens the order through the owned TTouchanSet, reads the BOM lines
 * and the used totals, and folds repeated materials with requirementsOf. It then writes one row
 * per material between BeginLoad and EndLoad. If loading throws, the data set is recreated empty
 * before the exception is rethrown, so a partly built list does not stay on screen.
 */
#include "production/tourchanmrlset.h"

#include <QHash>

#include "data/sql/recordset.h"
#include "production/touchanset.h"
#include "production/itemtextfields.h"

namespace {

// Columns of the BOM statement.
enum BomColumn { bMaterialId, bQty, bFirstText };
// Seven text columns follow Qty in the BOM statement, starting at bFirstText (column 2). This
// count must match both the select list in LoadTouchan and its texts array.
constexpr int kTextColumns = 7;  // MaterialCode, MaterialName, MaterialS1 .. MaterialS5

// One material's total requirement. FirstLine is the BOM row index whose text columns are copied
// into the list row.
struct TRequirement {
  int MaterialId;
  int FirstLine;  // the line whose material texts show
  double Qty;
};

// One requirement per material in the order the lines first name it; a material on several
// lines adds up.
std::vector<TRequirement> requirementsOf(const TDataSet& lines, double orderQty) {
  std::vector<TRequirement> out;
  // Maps a material Id to its index in out, so a repeated material adds to its first entry instead
  // of making a new row.
  QHash<int, size_t> at;
  for (int r = 0; r < lines.RecordCount(); ++r) {
    const int material = lines.ValueAt(r, bMaterialId).toInt();
    // For example, a line Qty of 2 on an order of 50 gives 100. A later line of the same material
    // with 0.5 adds 25, making 125.
    const double qty = lines.ValueAt(r, bQty).toDouble() * orderQty;
    const auto found = at.constFind(material);
    if (found != at.cend()) {
      out[*found].Qty += qty;
      continue;
    }
    // The index is recorded before push_back, so it equals the position the new element takes.
    at.insert(material, out.size());
    out.push_back({material, r, qty});
  }
  return out;
}

// Issued less returned per material on the order's approved issues.
QHash<int, double> usedOf(int touchanId) {
  TRecordSet used;
  // Each line's Qty is weighted by its document's SignId before summing. Documents with no
  // Checkman are not approved and are left out.
  used.Open(QStringLiteral("select d.MaterialId, sum(d.Qty*m.SignId) from materialsout m, materialsoutdl d "
                           "where m.Id=d.MastId and m.TouchanId=:TouchanId and m.Checkman is not null "
                           "group by d.MaterialId"),
            {DBParam(QStringLiteral("TouchanId"), touchanId)});
  QHash<int, double> out;
  const TDataSet& ds = *used.DataSet();
  // The group by gives one row per material: column 0 is the material, column 1 its net sum.
  for (int r = 0; r < ds.RecordCount(); ++r) out.insert(ds.ValueAt(r, 0).toInt(), ds.ValueAt(r, 1).toDouble());
  return out;
}

}  // namespace

// Fields are added in the order that fixes the column indexes LoadTouchan reaches through Index().
TTourchanMRLSet::TTourchanMRLSet(QObject* parent) : TQxClientDataSet(parent), touchans_(new TTouchanSet(this)) {
  const auto number = [this](const char* name, const QString& label) {
    return AddField(TFieldType::Float, QLatin1String(name), label, true);
  };
  TouchanIdFld = AddField(TFieldType::Integer, QStringLiteral("TouchanId"), QString(), true);
  MaterialIdFld = AddField(TFieldType::Integer, QStringLiteral("MaterialId"), QString(), true);
  AddItemTextFields(*this, TItemKind::Material, QStringLiteral("Material"),
                    {&MaterialCodeFld, &MaterialNameFld, &MaterialS1Fld, &MaterialS2Fld, &MaterialS3Fld, &MaterialS4Fld, &MaterialS5Fld});
  QtyRequiredFld = number("QtyRequired", QStringLiteral("物料|需求"));
  QtyUsedFld = number("QtyUsed", QStringLiteral("物料|领用"));
  QtyUnusedFld = number("QtyUnused", QStringLiteral("物料|待领"));
  // Called after every AddField, so the data set is created with all the columns.
  CreateDataSet();
}

void TTourchanMRLSet::LoadTouchan(int id) {
  // The order is opened first, so Touchans shows it even when the list ends up empty.
  touchans_->OpenById(id);
  TDataSet& ds = *dataSet_;
  TDataSet* order = touchans_->Query();
  // No such order: the list is recreated empty, and neither the BOM nor the issues are queried.
  if (order->IsEmpty()) {
    ds.CreateDataSet();
    return;
  }
  const int productId = touchans_->ProductIdFld->AsInteger();
  const double orderQty = touchans_->QtyFld->AsFloat();

  TRecordSet bom;
  bom.Open(QStringLiteral("select MaterialId, Qty, MaterialCode, MaterialName, MaterialS1, MaterialS2, MaterialS3, "
                          "MaterialS4, MaterialS5 from ProductBomView where ProductId=:Pid order by Id"),
           {DBParam(QStringLiteral("Pid"), productId)});
  // Issues are summed by order id, not by product.
  const QHash<int, double> used = usedOf(id);

  const TDataSet& lines = *bom.DataSet();
  const std::vector<TRequirement> need = requirementsOf(lines, orderQty);

  TField* const texts[kTextColumns] = {MaterialCodeFld, MaterialNameFld, MaterialS1Fld, MaterialS2Fld,
                                       MaterialS3Fld,   MaterialS4Fld,   MaterialS5Fld};
  ds.BeginLoad();
  try {
    for (const TRequirement& n : need) {
      const qint64 row = ds.NewLoadRow();
      ds.LoadInt(row, TouchanIdFld->Index(), id);
      ds.LoadInt(row, MaterialIdFld->Index(), n.MaterialId);
      // Texts come from the first BOM line that names the material; statement columns 2..8 fill
      // Code, Name and S1..S5 in that order.
      for (int t = 0; t < kTextColumns; ++t) ds.LoadValue(row, texts[t]->Index(), lines.ValueAt(n.FirstLine, bFirstText + t));
      ds.LoadFloat(row, QtyRequiredFld->Index(), n.Qty);
      const auto u = used.constFind(n.MaterialId);
      // QtyUsed stays empty when no approved issue names the material, and QtyUnused then equals
      // the whole requirement. For example, a requirement of 125 with 130 used gives -5.
      if (u != used.cend()) ds.LoadFloat(row, QtyUsedFld->Index(), *u);
      ds.LoadFloat(row, QtyUnusedFld->Index(), n.Qty - (u != used.cend() ? *u : 0.0));
    }
    ds.EndLoad();
  } catch (...) {
    ds.CreateDataSet();
    throw;
  }
}
