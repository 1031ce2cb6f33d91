// TEMPORARY: until the import wizard lands.
#include "masterdata/forms/importers.h"
__attribute__((weak)) bool RunMaterialImporter(QWidget*) { return false; }
__attribute__((weak)) bool RunProductImporter(QWidget*) { return false; }
