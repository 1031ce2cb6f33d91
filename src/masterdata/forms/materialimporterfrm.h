#pragma once
// TMaterialImporterFrm: the import wizard for materials: the rows go to a TMaterialSet and the
// template is materials.xls beside the program.
#include "masterdata/forms/dataimporterfrm.h"

class TMaterialImporterFrm : public TDataImporterFrm {
  Q_OBJECT
public:
  explicit TMaterialImporterFrm(QWidget* parent = nullptr);
};
