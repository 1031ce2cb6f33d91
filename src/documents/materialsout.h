#pragma once
// Header of a material issue (table materialsout): a direction and the production order the
// material goes to, with that order's product (read with the header, never stored here).
#include "documents/billheader.h"

class TTouchanViewSet;

class TMaterialsOut : public TBillHeader {
  Q_OBJECT
public:
  explicit TMaterialsOut(QObject* parent = nullptr);

  // Takes the order of the current row of `orders` (an order list or picker) and its product
  // into the record, which must be in edit or insert state.
  void SetTouchan(const TTouchanViewSet& orders);

  TField* TouchanIdFld;
  TField* ProductIdFld;
  TField* ProductCodeFld;
  TField* ProductNameFld;
  TField* ProductS1Fld;
  TField* ProductS2Fld;
  TField* ProductS3Fld;
  TField* ProductS4Fld;
  TField* ProductS5Fld;

protected:
  QString selectSql() const override;
  QString insertSql() const override;
  QString updateSql() const override;
  TDBParameters ownValues() const override;
  // An issue without an order could never be opened again (its header is read with the order).
  void checkComplete() const override;
};
