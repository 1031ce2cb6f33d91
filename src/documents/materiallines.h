#pragma once
// Lines that name a material each (raw-material receipts and material issues): the material's
// columns are read with the lines, or copied in by the material picker.
#include "documents/billlines.h"

class TMaterialLines : public TBillLines {
  Q_OBJECT
public:
  // The stock of the materials of the loaded document's stored lines.
  TNegativeStocks RecalcStock() { return RecalcDocument(MastId()); }
  TNegativeStocks RecalcDocument(int mastId) override;
  TNegativeStocks RecalcItems(const QList<int>& ids) override;

  TField* MaterialIdFld;
  TField* MaterialCodeFld;
  TField* MaterialNameFld;
  TField* MaterialS1Fld;
  TField* MaterialS2Fld;
  TField* MaterialS3Fld;
  TField* MaterialS4Fld;
  TField* MaterialS5Fld;

protected:
  TMaterialLines(TBillKindId kind, QObject* parent);
  QString selectSql() const override;
};
