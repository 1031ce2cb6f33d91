#pragma once
// TProductImporterFrm: the import wizard for products: the rows go to a TProductSet and the
// template is products.xls beside the program.
#include "masterdata/forms/dataimporterfrm.h"

class TProductImporterFrm : public TDataImporterFrm {
  Q_OBJECT
public:
  explicit TProductImporterFrm(QWidget* parent = nullptr);
};
