/*
 * Builds the production progress list in memory from two statements: the orders of TouchanView,
 * and the sums of receipt lines per order and per SignId. The sums are indexed in a hash by a
 * 64-bit key of order Id and SignId. Each order row is then loaded with its product texts, the
 * received sum (SignId 1), the returned sum (SignId -1), its quantities and ComQty divided by Qty.
 * Loading runs between BeginLoad and EndLoad; a failure during loading recreates the dataset and
 * rethrows.
 */
#include "production/touchanprogressset.h"

#include <QHash>

#include "data/sql/recordset.h"
#include "production/itemtextfields.h"

namespace {

// Columns of the orders statement.
enum OrderColumn { oId, oProductId, oFirstText, oQty = oFirstText + 7, oComQty };

// The order Id goes in the high 32 bits and the sign in the low 32. The cast through quint32 keeps
// a negative sign out of the high half: order 7 with SignId -1 gives 0x00000007FFFFFFFF, distinct
// from order 7 with SignId 1, which gives 0x0000000700000001.
quint64 sumKey(int touchanId, int signId) { return (quint64(quint32(touchanId)) << 32) | quint32(signId); }

}  // namespace

TTouchanProgressSet::TTouchanProgressSet(QObject* parent) : TQxClientDataSet(parent) {
  const auto number = [this](const char* name, const QString& label) {
    return AddField(TFieldType::Float, QLatin1String(name), label, true);
  };
  TouchanIdFld = AddField(TFieldType::Integer, QStringLiteral("TouchanId"), QString(), true);
  ProductIdFld = AddField(TFieldType::Integer, QStringLiteral("ProductId"), QString(), true);
  AddItemTextFields(*this, TItemKind::Product, QStringLiteral("Product"),
                    {&ProductCodeFld, &ProductNameFld, &ProductS1Fld, &ProductS2Fld, &ProductS3Fld, &ProductS4Fld, &ProductS5Fld});
  QtyInFld = number("QtyIn", QStringLiteral("成品|入库"));
  QtyOutFld = number("QtyOut", QStringLiteral("成品|退库"));
  QtyFld = number("Qty", QStringLiteral("投产数量"));
  ComQtyFld = number("ComQty", QStringLiteral("完成数量"));
  ProgressFld = number("Progress", QStringLiteral("进度"));
  CreateDataSet();
}

void TTouchanProgressSet::Recompute() {
  TRecordSet orders, sums;
  orders.Open(QStringLiteral("select Id, ProductId, ProductCode, ProductName, ProductS1, ProductS2, ProductS3, "
                             "ProductS4, ProductS5, Qty, ComQty from TouchanView order by Id"));
  sums.Open(QStringLiteral("select tc.Id, pi.SignId, sum(pl.qty) from touchans tc, productsin pi, productsindl pl "
                           "where pi.Id=pl.MastId and pl.TouchanId=tc.Id group by tc.Id, pi.SignId"));
  QHash<quint64, QVariant> sumOf;
  const TDataSet& s = *sums.DataSet();
  for (int r = 0; r < s.RecordCount(); ++r)
    sumOf.insert(sumKey(s.ValueAt(r, 0).toInt(), s.ValueAt(r, 1).toInt()), s.ValueAt(r, 2));

  const TDataSet& o = *orders.DataSet();
  TField* const texts[] = {ProductCodeFld, ProductNameFld, ProductS1Fld, ProductS2Fld,
                           ProductS3Fld,   ProductS4Fld,   ProductS5Fld};
  TDataSet& ds = *dataSet_;
  ds.BeginLoad();
  try {
    for (int r = 0; r < o.RecordCount(); ++r) {
      const qint64 row = ds.NewLoadRow();
      const int id = o.ValueAt(r, oId).toInt();
      ds.LoadValue(row, TouchanIdFld->Index(), o.ValueAt(r, oId));
      ds.LoadValue(row, ProductIdFld->Index(), o.ValueAt(r, oProductId));
      // The seven product texts sit at columns oFirstText (2) to 8 of the orders statement, in the
      // same order as texts[]; oQty is therefore 9 and oComQty 10, matching the select list.
      for (int t = 0; t < 7; ++t) ds.LoadValue(row, texts[t]->Index(), o.ValueAt(r, oFirstText + t));
      // An order with no lines of a direction has no key in sumOf; value() then gives an invalid
      // QVariant and the cell stays empty.
      ds.LoadValue(row, QtyInFld->Index(), sumOf.value(sumKey(id, 1)));
      ds.LoadValue(row, QtyOutFld->Index(), sumOf.value(sumKey(id, -1)));
      const QVariant qty = o.ValueAt(r, oQty);
      const QVariant comQty = o.ValueAt(r, oComQty);
      ds.LoadValue(row, QtyFld->Index(), qty);
      ds.LoadValue(row, ComQtyFld->Index(), comQty);
      if (qty.toDouble() != 0) ds.LoadFloat(row, ProgressFld->Index(), comQty.toDouble() / qty.toDouble());
    }
    ds.EndLoad();
  } catch (...) {
    // Recreating the dataset drops the rows loaded so far before the exception goes on.
    ds.CreateDataSet();
    throw;
  }
}
