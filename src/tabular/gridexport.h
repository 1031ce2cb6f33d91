#pragma once
// The grids' two exports, apart from their dialogs: the web page of the visible columns and the
// Excel workbook. Both read the dataset's rows by position, so the current record never moves
// and bound controls are not repainted row by row.
#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;

// Writes the web page (GBK text, one tag per line, captions and values HTML-escaped). Rows only
// when the dataset is open. Returns the number of characters GBK cannot hold; they are kept as
// character references. Raises EError when the file cannot be written.
int WriteHtmlTable(const QString& path, const QStringList& captions, const TDataSet* ds, const QList<int>& fields);

// Writes the workbook to a new file in the system's temporary folder and returns its name. The
// file stays after the program ends, so the user can still save the open workbook.
QString WriteExcelTempFile(const QString& sheetName, const QStringList& captions, const QList<int>& widthsPx,
                           const TDataSet* ds, const QList<int>& fields);
