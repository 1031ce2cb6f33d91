/*
 * Builds the pair of bulk inserters for one kind of inventory document. The kind chooses the
 * header table and its extra column. The line table is the header table's name with "dl" appended,
 * so a receipt writes materialsin and materialsindl.
 */
#include "schema/docinserters.h"

namespace {

QString headerTable(TDocKind kind) {
  switch (kind) {
    case TDocKind::Receipt: return QStringLiteral("materialsin");
    case TDocKind::Issue: return QStringLiteral("materialsout");
    // Product receipts leave the switch and take the table name returned after it.
    case TDocKind::ProductReceipt: break;
  }
  return QStringLiteral("productsin");
}

QStringList headerColumns(TDocKind kind) {
  QStringList columns = QStringLiteral("Id,Code,BizDate,SignId,Billman,BillTime,Checkman,CheckTime,Notes")
                            .split(QLatin1Char(','));
  if (kind == TDocKind::Receipt) columns << QStringLiteral("TypeId");
  if (kind == TDocKind::Issue) columns << QStringLiteral("TouchanId");
  return columns;
}

QStringList lineColumns(TDocKind kind) {
  // Product receipt lines carry an order id where the other kinds carry a material id.
  const QString item = kind == TDocKind::ProductReceipt ? QStringLiteral("TouchanId") : QStringLiteral("MaterialId");
  return {QStringLiteral("dlId"), QStringLiteral("MastId"), item,          QStringLiteral("Qty"),
          QStringLiteral("Price"), QStringLiteral("Fund"),  QStringLiteral("dlNote")};
}

}  // namespace

TDocInserters::TDocInserters(TDatabase& db, TDocKind kind)
    : Headers(db, headerTable(kind), headerColumns(kind)),
      Lines(db, headerTable(kind) + QStringLiteral("dl"), lineColumns(kind)) {
  // Ties the lines inserter to the headers inserter, so lines are written after their headers.
  Lines.SetParent(&Headers);
}
