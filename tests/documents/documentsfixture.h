#pragma once
// A fresh database with a few materials, products and orders, the operator "sa" logged in, and
// helpers that make documents through the document core the way the windows do.
#include <QDateTime>
#include <QStringList>
#include <utility>

#include "admin/operator.h"
#include "documents/materialsinbill.h"
#include "documents/materialsoutbill.h"
#include "documents/productsinbill.h"
#include "production/productionfixture.h"

using TLine = std::pair<int, double>;  // item (material or order) and quantity

class DocumentsDbTest : public ProductionDbTest {
protected:
  void SetUp() override {
    ProductionDbTest::SetUp();
    CurrentOperator->SetLoginId(QStringLiteral("sa"));
  }

  // Materials 1..n, products 1..2, orders 1 (product 1, 50 ordered, "执行") and 2 (product 2).
  static void insertMasterData(int materials = 3) {
    for (int m = 1; m <= materials; ++m) insertMaterial(m);
    insertProduct(1);
    insertProduct(2);
    insertOrder(1, 1, 50, QStringLiteral("执行"));
    insertOrder(2, 2, 10, QStringLiteral("执行"));
  }

  // Appends lines to the document the controller holds (the picker's part, without a picker).
  static void addLines(TBill& bill, const QList<TLine>& lines) {
    TBillLines* d = bill.Details();
    TField* item = d->Query()->FieldByName(bill.Kind().Id == TBillKindId::ProductsIn ? QStringLiteral("TouchanId")
                                                                                   : QStringLiteral("MaterialId"));
    for (const auto& [id, qty] : lines) {
      d->AppendLine();
      item->SetAsInteger(id);
      d->QtyFld->SetAsFloat(qty);
      d->PriceFld->SetAsFloat(2);
      d->dlNoteFld->SetAsString(QStringLiteral("行%1").arg(id));
      d->Query()->Post();
    }
  }

  // A new document with these lines, saved; its Id.
  static int newDocument(TBill& bill, int signId, const QList<TLine>& lines, int touchanId = 1) {
    bill.NewBill();
    bill.Master()->SignIdFld->Field->SetAsInteger(signId);
    if (auto* out = dynamic_cast<TMaterialsOut*>(bill.Master())) out->TouchanIdFld->SetAsInteger(touchanId);
    addLines(bill, lines);
    EXPECT_TRUE(bill.SaveBill());
    return bill.Master()->CurrentId();
  }
  static int approvedDocument(TBill& bill, int signId, const QList<TLine>& lines, int touchanId = 1) {
    const int id = newDocument(bill, signId, lines, touchanId);
    EXPECT_TRUE(bill.CheckBill(true));
    return id;
  }

  static double stock(int materialId) {
    return scalar(QStringLiteral("select Stock from materials where Id=:Id"), {DBParam(QStringLiteral("Id"), materialId)}).toDouble();
  }
  static double comQty(int touchanId) { return column(QStringLiteral("ComQty"), touchanId).toDouble(); }

  // Every row of the tables, in key order, as text: what "the database as it was" means.
  static QString dump(const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
      TRecordSet rows;
      rows.Open(QStringLiteral("select * from %1 order by 1").arg(table));
      const TDataSet* ds = rows.DataSet();
      out << table;
      for (int r = 0; r < ds->RecordCount(); ++r) {
        QStringList values;
        for (int f = 0; f < ds->FieldCount(); ++f) values << ds->ValueAt(r, f).toString();
        out << values.join(u'|');
      }
    }
    return out.join(u'\n');
  }
  // The rows of a query as text, one line per row.
  static QString dumpOf(const QString& sql) {
    TRecordSet rows;
    rows.Open(sql);
    const TDataSet* ds = rows.DataSet();
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r) {
      QStringList values;
      for (int f = 0; f < ds->FieldCount(); ++f) values << QString::number(ds->ValueAt(r, f).toDouble(), 'g', 15);
      out << values.join(u'|');
    }
    return out.join(u'\n');
  }
  static QStringList documentTables() {
    return {QStringLiteral("materialsin"),   QStringLiteral("materialsindl"), QStringLiteral("materialsout"),
            QStringLiteral("materialsoutdl"), QStringLiteral("productsin"),   QStringLiteral("productsindl"),
            QStringLiteral("materials"),      QStringLiteral("touchans")};
  }

  // The working copies as the operator sees them: header fields, then every line (removed ones
  // included) with all its fields.
  static QString workingCopy(const TBill& bill) {
    QStringList out;
    const TDataSet* h = bill.Master()->Query();
    out << QString::number(int(h->State()));
    for (int f = 0; f < h->FieldCount(); ++f)
      if (!h->Fields(f)->IsLookup()) out << h->Fields(f)->FieldName() + u'=' + h->Fields(f)->Value().toString();
    TDataSet* d = bill.Details()->Query();
    d->DisableControls();
    d->SetFiltered(false);
    for (int r = 0; r < d->RecordCount(); ++r) {
      QStringList values;
      for (int f = 0; f < d->FieldCount(); ++f) values << d->ValueAt(r, f).toString();
      out << values.join(u'|');
    }
    d->SetFiltered(true);
    d->EnableControls();
    return out.join(u'\n');
  }
};
