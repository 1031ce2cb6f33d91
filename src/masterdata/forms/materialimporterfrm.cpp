/*
 * Builds the material import wizard around a new material import job, runs it modally and returns
 * true only when the operator accepts it.
 */
#include "masterdata/forms/materialimporterfrm.h"

#include "masterdata/forms/importers.h"
#include "masterdata/importer.h"
#include "ui/base/runmodal.h"

TMaterialImporterFrm::TMaterialImporterFrm(QWidget* parent) : TDataImporterFrm(NewMaterialImportJob(), parent) {
  setObjectName(QStringLiteral("MaterialImporterFrm"));
}

bool RunMaterialImporter(QWidget* owner) {
  TMaterialImporterFrm frm(owner);
  return RunModal(&frm) == QDialog::Accepted;
}
