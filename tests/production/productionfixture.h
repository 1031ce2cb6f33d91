/*
 * Extends the admin database fixture with static helpers that write production rows straight into
 * their tables by named-parameter SQL: product classes, products, materials, BOM lines, orders,
 * finished-product receipts and material issues with their lines. Product classes, material lower
 * limits, order completion dates and notes, and the checker fields of unapproved headers are bound
 * as typed nulls when empty, so those columns hold NULL rather than an empty string. Both document
 * kinds go through one private header writer that derives each Code from its prefix and Id with
 * docCode, so a test can compute the number a window should show. RowTexts and column read results
 * back.
 */
#pragma once
// A fresh database with helpers that write master data, orders and documents directly (the
// document windows are not needed to have receipts and issues on file).
#include <QDateTime>
#include <QVariant>
#include <initializer_list>

#include "admin/adminfixture.h"

// Every helper is static and goes through the shared Database, so tests call them without an
// instance and the rows land in the fresh database of the current test.
class ProductionDbTest : public AdminDbTest {
protected:
  // One text per row of `ds`: the values of `fields` joined by blanks, an empty value as "-".
  static QStringList RowTexts(const TDataSet* ds, std::initializer_list<const TField*> fields) {
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r) {
      QStringList values;
      for (const TField* f : fields) {
        const QVariant v = ds->ValueAt(r, f->Index());
        values << (v.isNull() ? QStringLiteral("-") : v.toString());
      }
      out << values.join(u' ');
    }
    return out;
  }

  // Runs the statement for its effect only; no result or row count comes back to the caller.
  static void exec(const QString& sql, const TDBParameters& params) { Database->Execute(sql, params); }

  // The name is derived from the code: "01" gives "类01".
  static void insertProductClass(const QString& code) {
    exec(QStringLiteral("insert into productclass(Code,Name) values(:Code,:Name)"),
         {DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), QStringLiteral("类") + code)});
  }
  // Code "P<id>", name "产品<id>", specification "规格<id>", unit "台".
  static void insertProduct(int id, const QString& classId = QString(), const QString& lookId = QString(),
                            const QString& name = QString()) {
    // An empty classId is bound as a NULL string, so a product without a class has no class at
    // all; lookId is bound as given even when empty.
    exec(QStringLiteral("insert into products(Id,ClassId,LookId,Code,Name,S1,S5) values(:Id,:ClassId,:LookId,:Code,:Name,:S1,:S5)"),
         {DBParam(QStringLiteral("Id"), id),
          DBParam(QStringLiteral("ClassId"), classId.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : classId),
          DBParam(QStringLiteral("LookId"), lookId), DBParam(QStringLiteral("Code"), QStringLiteral("P%1").arg(id)),
          DBParam(QStringLiteral("Name"), name.isEmpty() ? QStringLiteral("产品%1").arg(id) : name),
          DBParam(QStringLiteral("S1"), QStringLiteral("规格%1").arg(id)), DBParam(QStringLiteral("S5"), QStringLiteral("台"))});
  }
  // Code "M<id>", name "料<id>"; an empty stock or lower limit is stored empty.
  static void insertMaterial(int id, const QVariant& stock = 0.0, const QVariant& lowerLimit = QVariant()) {
    // The stock defaults to 0.0, so an omitted stock is zero; only an explicit QVariant() stores
    // it empty. The lower limit lives in column F3 and is empty unless given.
    exec(QStringLiteral("insert into materials(Id,Code,Name,S1,S5,Stock,F3) values(:Id,:Code,:Name,:S1,:S5,:Stock,:F3)"),
         {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), QStringLiteral("M%1").arg(id)),
          DBParam(QStringLiteral("Name"), QStringLiteral("料%1").arg(id)),
          DBParam(QStringLiteral("S1"), QStringLiteral("规格%1").arg(id)), DBParam(QStringLiteral("S5"), QStringLiteral("个")),
          DBParam(QStringLiteral("Stock"), typedDouble(stock)), DBParam(QStringLiteral("F3"), typedDouble(lowerLimit))});
  }
  static void insertBomLine(int id, int productId, int materialId, double qty) {
    // Nothing stops a product listing the same material twice; each line is a separate row ordered
    // by its Id.
    exec(QStringLiteral("insert into productbom(Id,ProductId,MaterialId,Qty) values(:Id,:ProductId,:MaterialId,:Qty)"),
         {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("ProductId"), productId),
          DBParam(QStringLiteral("MaterialId"), materialId), DBParam(QStringLiteral("Qty"), qty)});
  }
  static void insertOrder(int id, int productId, double qty, const QString& status, double comQty = 0,
                          const QVariant& comDate = QVariant(), const QString& comNotes = QString()) {
    // Every order gets the same fixed start date at midnight and notes "备注<id>"; ComQty defaults
    // to 0, and an empty completion date or completion note is stored as a typed NULL.
    exec(QStringLiteral("insert into touchans(Id,ProductId,Qty,Notes,TouDate,Status,ComQty,ComDate,ComNotes) "
                        "values(:Id,:ProductId,:Qty,:Notes,:TouDate,:Status,:ComQty,:ComDate,:ComNotes)"),
         {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("ProductId"), productId),
          DBParam(QStringLiteral("Qty"), qty), DBParam(QStringLiteral("Notes"), QStringLiteral("备注%1").arg(id)),
          DBParam(QStringLiteral("TouDate"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))),
          DBParam(QStringLiteral("Status"), status), DBParam(QStringLiteral("ComQty"), comQty),
          DBParam(QStringLiteral("ComDate"), comDate.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : comDate),
          DBParam(QStringLiteral("ComNotes"), comNotes.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : comNotes)});
  }

  // A finished-product receipt (sign 1) or return (sign -1) header; approved ones carry an approver.
  static void insertProductsIn(int id, int signId, bool approved, const QDate& bizDate, const QString& notes = QString()) {
    // Receipts and returns share the "MI" prefix, so their codes differ only by Id.
    insertHeader(QStringLiteral("productsin"), QStringLiteral("MI"), id, signId, approved, bizDate, notes);
  }
  static void insertProductsInLine(int dlId, int mastId, int touchanId, double qty, const QString& note = QString()) {
    // The line points at its header through MastId and at the order it completes through
    // TouchanId; dlNote is stored as given, empty included.
    exec(QStringLiteral("insert into productsindl(dlId,MastId,TouchanId,Qty,dlNote) values(:dlId,:MastId,:TouchanId,:Qty,:dlNote)"),
         {DBParam(QStringLiteral("dlId"), dlId), DBParam(QStringLiteral("MastId"), mastId),
          DBParam(QStringLiteral("TouchanId"), touchanId), DBParam(QStringLiteral("Qty"), qty),
          DBParam(QStringLiteral("dlNote"), note)});
  }
  // A material issue (sign 1) or return of issued material (sign -1) for an order.
  static void insertMaterialsOut(int id, int signId, bool approved, int touchanId) {
    // The shared header writer has no order column, so the order is attached by a second statement
    // on the row just written; issues always carry one fixed business date.
    insertHeader(QStringLiteral("materialsout"), QStringLiteral("MT"), id, signId, approved, QDate(2024, 3, 5), QString());
    exec(QStringLiteral("update materialsout set TouchanId=:TouchanId where Id=:Id"),
         {DBParam(QStringLiteral("TouchanId"), touchanId), DBParam(QStringLiteral("Id"), id)});
  }
  static void insertMaterialsOutLine(int dlId, int mastId, int materialId, double qty) {
    // Qty is the issued amount of one material on the issue header mastId.
    exec(QStringLiteral("insert into materialsoutdl(dlId,MastId,MaterialId,Qty) values(:dlId,:MastId,:MaterialId,:Qty)"),
         {DBParam(QStringLiteral("dlId"), dlId), DBParam(QStringLiteral("MastId"), mastId),
          DBParam(QStringLiteral("MaterialId"), materialId), DBParam(QStringLiteral("Qty"), qty)});
  }
  // Document number of a header written by the helpers above.
  static QString docCode(const QString& prefix, int id) { return QStringLiteral("%1240300%2").arg(prefix).arg(id, 2, 10, QLatin1Char('0')); }

  // The column name is pasted into the statement text while the Id is bound, so col must be a
  // plain column of touchans.
  static QVariant column(const QString& col, int touchanId) {
    return scalar(QStringLiteral("select %1 from touchans where Id=:Id").arg(col), {DBParam(QStringLiteral("Id"), touchanId)});
  }

private:
  // A null becomes a null of type Double so the binding carries the column's type; any other value
  // passes through unchanged.
  static QVariant typedDouble(const QVariant& v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Double)) : v; }
  // The maker is always "sa", made at 9:30 on bizDate; only approved headers get the checker "仓管员"
  // and a check time of 17:00, the values the receipt list shows.
  static void insertHeader(const QString& table, const QString& prefix, int id, int signId, bool approved,
                           const QDate& bizDate, const QString& notes) {
    // Typed nulls for the checker and check time of an unapproved header.
    const QVariant noText(QMetaType(QMetaType::QString));
    const QVariant noTime(QMetaType(QMetaType::QDateTime));
    exec(QStringLiteral("insert into %1(Id,Code,BizDate,SignId,Billman,BillTime,Checkman,CheckTime,Notes) "
                        "values(:Id,:Code,:BizDate,:SignId,:Billman,:BillTime,:Checkman,:CheckTime,:Notes)")
             .arg(table),
         {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), docCode(prefix, id)),
          DBParam(QStringLiteral("BizDate"), QDateTime(bizDate, QTime(0, 0))), DBParam(QStringLiteral("SignId"), signId),
          DBParam(QStringLiteral("Billman"), QStringLiteral("sa")),
          DBParam(QStringLiteral("BillTime"), QDateTime(bizDate, QTime(9, 30))),
          DBParam(QStringLiteral("Checkman"), approved ? QVariant(QStringLiteral("仓管员")) : noText),
          DBParam(QStringLiteral("CheckTime"), approved ? QVariant(QDateTime(bizDate, QTime(17, 0))) : noTime),
          DBParam(QStringLiteral("Notes"), notes)});
  }
};
