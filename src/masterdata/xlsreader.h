#pragma once
// Reader of Excel 97-2003 workbooks (.xls): an OLE compound file whose "Workbook" stream holds
// BIFF8 records. Our own, because every input byte is untrusted: each offset and count is checked.
#include <QByteArray>

#include "masterdata/sheetreader.h"

// `path` only names the file in error messages.
QStringList ReadXlsSheetNames(const QByteArray& data, const QString& path);
// One worksheet by its position among the names.
TSheet ReadXlsSheet(const QByteArray& data, int index, const QString& path);
QVector<TSheet> ReadXlsWorkbook(const QByteArray& data, const QString& path);
