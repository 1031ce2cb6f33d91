#pragma once
// The packed data of the lunar calendar (lunar.cpp reads it; nothing else should).
//
// Month words: one per lunar year 1901 … 2050. From bit 15 downwards each bit is one month in
// calendar order, set = 30 days, clear = 29; a leap month takes the bit right after its month
// and pushes the later months one bit down.
// Leap months: four bits per lunar year, two years per byte, the earlier year in the high half;
// the number of the month a leap month follows, 0 for none.
// Solar-term days: one byte per Gregorian month, January 1901 … December 2050. The month's
// first term falls on day 15 − (high four bits), its second on day 15 + (low four bits).
#include <QtGlobal>

inline constexpr int kLunarFirstYear = 1901;
inline constexpr int kLunarLastYear = 2050;
inline constexpr int kLunarYears = kLunarLastYear - kLunarFirstYear + 1;

extern const quint16 kLunarMonthWords[kLunarYears];
extern const quint8 kLunarLeapMonths[kLunarYears / 2];
extern const quint8 kSolarTermDays[kLunarYears * 12];
