#pragma once
// Header of a raw-material receipt (table materialsin): a direction and a receipt type.
#include "documents/billheader.h"
#include "documents/mintypeidfld.h"

class TMaterialsIn : public TBillHeader {
  Q_OBJECT
public:
  explicit TMaterialsIn(QObject* parent = nullptr);

  TMintypeIdFld* TypeIdFld;  // its Field is "TypeId", its NameFld the shown type

protected:
  QString insertSql() const override;
  QString updateSql() const override;
  TDBParameters ownValues() const override;
};
