/*
 * Builds the product import wizard around a new product import job, runs it modally and returns
 * true only when the operator accepts it.
 */
#include "masterdata/forms/productimporterfrm.h"

#include "masterdata/forms/importers.h"
#include "masterdata/importer.h"
#include "ui/base/runmodal.h"

TProductImporterFrm::TProductImporterFrm(QWidget* parent) : TDataImporterFrm(NewProductImportJob(), parent) {
  setObjectName(QStringLiteral("ProductImporterFrm"));
}

bool RunProductImporter(QWidget* owner) {
  TProductImporterFrm frm(owner);
  return RunModal(&frm) == QDialog::Accepted;
}
