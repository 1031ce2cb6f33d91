#pragma once
// Criteria of the raw-material receipt finder: also the receipt type.
#include "documents/billwhere.h"
#include "documents/mintypeidfld.h"

class TMaterialsInWhere : public TBillWhere {
  Q_OBJECT
public:
  explicit TMaterialsInWhere(QObject* parent = nullptr);

  TMintypeIdFld* TypeIdFld;

protected:
  void ownConditions(QStringList& parts, TDBParameters& params) const override;
};
