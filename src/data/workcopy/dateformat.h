#pragma once
// The program's one date format for dates written as text (grids, edit fields, reports):
// year-month-day with "-", whatever the desktop's locale says.
#include <QDate>
#include <QString>

inline constexpr const char* kShortDateFormat = "yyyy-MM-dd";

inline QString FormatDate(const QDate& date) { return date.toString(QLatin1String(kShortDateFormat)); }
