/*
 * Builds the line set shared by raw-material receipts and material issues: a MaterialId the user
 * cannot edit, seven text columns from the materials table and the amount fields. It reads a
 * document's lines joined to their materials and hands stock recomputation to the recalc
 * functions.
 */
#include "documents/materiallines.h"

#include "admin/captions.h"

TMaterialLines::TMaterialLines(TBillKindId kind, QObject* parent) : TBillLines(kind, parent) {
  MaterialIdFld = AddField(TFieldType::Integer, QStringLiteral("MaterialId"), QStringLiteral("MaterialId"), true);
  MaterialIdFld->SetReadOnly(true);
  itemIdFld_ = MaterialIdFld;
  // Each text column is named "Material" plus the materials column, e.g. "Code" gives
  // MaterialCode, with that column's material caption and size 50.
  const auto text = [this](const char* column) {
    const QString name = QLatin1String(column);
    return addItemText(QStringLiteral("Material") + name, MaterialCaption(name), 50);
  };
  MaterialCodeFld = text("Code");
  MaterialNameFld = text("Name");
  MaterialS1Fld = text("S1");
  MaterialS2Fld = text("S2");
  MaterialS3Fld = text("S3");
  MaterialS4Fld = text("S4");
  MaterialS5Fld = text("S5");
  addAmountFields();
}

// The aliases match the field names made in the constructor. The inner join drops any line whose
// material row is gone, and %1 is this kind's lines table.
QString TMaterialLines::selectSql() const {
  return QStringLiteral(
             "SELECT d.dlId AS DeleId, d.*, m.Code AS MaterialCode, m.Name AS MaterialName, m.S1 AS MaterialS1, "
             "m.S2 AS MaterialS2, m.S3 AS MaterialS3, m.S4 AS MaterialS4, m.S5 AS MaterialS5 "
             "FROM %1 AS d INNER JOIN materials AS m ON d.MaterialId=m.Id where MastId=:MastId order by d.dlId")
      .arg(Kind().LinesTable);
}

TNegativeStocks TMaterialLines::RecalcDocument(int mastId) { return RecalcStockOfDocument(Kind().LinesTable, mastId); }

TNegativeStocks TMaterialLines::RecalcItems(const QList<int>& ids) { return RecalcStockOfMaterials(ids); }
