#pragma once
// Reader of Excel 97-2003 workbooks (.xls): an OLE compound file whose "Workbook" stream holds
// BIFF8 records. Our own, because every input byte is untrusted: each offset and count is checked.
#include <QByteArray>

#include "masterdata/sheetreader.h"

// `path` only names the file in error messages.
QVector<TSheet> ReadXlsWorkbook(const QByteArray& data, const QString& path);
