#pragma once
// Reader of .xlsx workbooks (a zip package of XML parts).
#include "masterdata/sheetreader.h"

QVector<TSheet> ReadXlsxWorkbook(const QString& path);
