#pragma once
// Document numbers: prefix + the server's month (yymm) + a four-digit counter per table and month.
#include <QDate>
#include <QString>

// The next number for `table` ("MI" for receipts, "MT" for issues). Taken while saving, just
// before the insert. Raises EError when the month's 9999 numbers are used up, or when the highest
// number of the month does not end in four digits.
QString NewDocCode(const QString& prefix, const QString& table);
// The same for the month of `day` (the server's date is what NewDocCode passes).
QString NewDocCode(const QString& prefix, const QString& table, const QDate& day);

// The number that follows `highest` (empty: the month's first), for prefix+month `stem`.
QString NextDocCode(const QString& stem, const QString& highest);
