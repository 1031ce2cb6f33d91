#pragma once
// Reader of .xlsx workbooks (a zip package of XML parts).
#include "masterdata/sheetreader.h"

QStringList ReadXlsxSheetNames(const QString& path);
// One worksheet by its position among the names; only its own part is unpacked.
TSheet ReadXlsxSheet(const QString& path, int index);
QVector<TSheet> ReadXlsxWorkbook(const QString& path);
