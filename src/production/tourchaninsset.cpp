/*
 * Loads into an in-memory list the finished-product receipt and return lines written against one
 * production order, one row per line, ordered by document date and then line Id. LoadTouchan also
 * opens the order itself through the owned TTouchanSet. A line's quantity goes to the receipt
 * column when its document's SignId is 1 and to the return column otherwise; the other column
 * stays empty. Loading runs between BeginLoad and EndLoad, and a failure during it recreates the
 * dataset before rethrowing.
 */
#include "production/tourchaninsset.h"

#include "data/sql/recordset.h"
#include "production/touchanset.h"

namespace {

// Columns of the receipts statement.
enum Column { cDlId, cBillCode, cBizDate, cBillman, cBillTime, cCheckman, cCheckTime, cNotes, cDlNote, cQty, cSignId };

}  // namespace

TTourchanInsSet::TTourchanInsSet(QObject* parent) : TQxClientDataSet(parent), touchans_(new TTouchanSet(this)) {
  const auto text = [this](const char* name, const QString& label, int size) {
    return AddFieldDef(TFieldType::WideString, QLatin1String(name), label, true, size);
  };
  const auto field = [this](TFieldType type, const char* name, const QString& label) {
    return AddField(type, QLatin1String(name), label, true);
  };
  dlIdFld = field(TFieldType::Integer, "dlId", QString());
  BillCodeFld = text("BillCode", QStringLiteral("单号"), 20);
  BizDateFld = field(TFieldType::DateTime, "BizDate", QStringLiteral("日期"));
  QtyinFld = field(TFieldType::Float, "Qtyin", QStringLiteral("产品|入库"));
  QtyoutFld = field(TFieldType::Float, "Qtyout", QStringLiteral("产品|退库"));
  dlNoteFld = text("dlNote", QStringLiteral("备注"), 50);
  NotesFld = text("Notes", QStringLiteral("备注"), 50);
  BillmanFld = text("Billman", QStringLiteral("制单人"), 20);
  BillTimeFld = field(TFieldType::DateTime, "BillTime", QStringLiteral("制单时间"));
  CheckmanFld = text("Checkman", QStringLiteral("审核人"), 20);
  CheckTimeFld = field(TFieldType::DateTime, "CheckTime", QStringLiteral("审核时间"));
  CreateDataSet();
}

void TTourchanInsSet::LoadTouchan(int id) {
  // The order is opened first, so it stays loaded even when the lines statement then fails.
  touchans_->OpenById(id);
  TRecordSet lines;
  // Lines of one date keep the order they were written in.
  lines.Open(QStringLiteral("select d.dlId, m.Code as BillCode, m.BizDate, m.Billman, m.BillTime, m.Checkman, "
                            "m.CheckTime, m.Notes, d.dlNote, d.Qty, m.SignId from productsin m, productsindl d "
                            "where m.Id=d.MastId and d.TouchanId=:TouchanId order by m.BizDate, d.dlId"),
             {DBParam(QStringLiteral("TouchanId"), id)});
  const TDataSet& in = *lines.DataSet();
  // Pairs of statement column and field for the values copied unchanged. The enum follows the
  // select list, so cQty is 9 for d.Qty and cSignId 10 for m.SignId.
  const std::pair<int, const TField*> copied[] = {
      {cDlId, dlIdFld},           {cBillCode, BillCodeFld}, {cBizDate, BizDateFld},   {cDlNote, dlNoteFld},
      {cNotes, NotesFld},         {cBillman, BillmanFld},   {cBillTime, BillTimeFld}, {cCheckman, CheckmanFld},
      {cCheckTime, CheckTimeFld},
  };
  TDataSet& ds = *dataSet_;
  ds.BeginLoad();
  try {
    for (int r = 0; r < in.RecordCount(); ++r) {
      const qint64 row = ds.NewLoadRow();
      for (const auto& [column, field] : copied) ds.LoadValue(row, field->Index(), in.ValueAt(r, column));
      // Any SignId other than 1 counts as a return: a line of 5 on such a document fills Qtyout
      // with 5 and leaves Qtyin empty.
      const TField* qty = in.ValueAt(r, cSignId).toInt() == 1 ? QtyinFld : QtyoutFld;
      ds.LoadValue(row, qty->Index(), in.ValueAt(r, cQty));
    }
    ds.EndLoad();
  } catch (...) {
    // Recreating the dataset drops the rows loaded so far before the exception goes on to the
    // caller.
    ds.CreateDataSet();
    throw;
  }
}
