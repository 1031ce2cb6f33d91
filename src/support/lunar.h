#pragma once
// The Chinese lunisolar calendar for the main window's date label: the sexagenary year with its
// animal, and today's lunar month and day, or the solar term when today is one. The tables cover
// the lunar years 1901 … 2050 and the solar terms of the Gregorian years 1901 … 2050.
// All functions are pure.
#include <QDate>
#include <QString>

// "乙酉 鸡年" for 2005: stem and branch, a space, the animal and "年". Any year from 4 on.
QString YearText(int year);
// "  正月" … "  十月" (two leading spaces), "十一月", "十二月"; empty outside 1 … 12.
QString MonthText(int month);
// "初一" … "初十", "十一" … "十九", "廿十", "廿一" … "廿九", "三十"; empty outside 1 … 30.
QString DayText(int day);
// The solar term of the date ("立 春"), else its lunar month and day ("正月十三"). Empty for
// dates outside 1901-01-01 … 2050-12-31, where the tables end.
QString LunarDateText(const QDate& date);
// The whole label of the main window: YearText of the date's Gregorian year, a space and
// LunarDateText of the date ("乙酉 鸡年 正月十三" on 2005-02-21). Only the year part for dates
// outside the tables.
QString LunarLabelText(const QDate& date);

// ---- the calendar arithmetic behind the texts

struct TLunarMonthDays {
  int Days = 0;      // 29 or 30; 0 outside the tables
  int LeapDays = 0;  // days of the leap month that follows this month; 0 when there is none
};

struct TLunarDate {
  int Year = 0;  // 0 outside the tables
  int Month = 0;
  int Day = 0;
  bool Leap = false;  // in the leap month, which carries the number of the month before it
};

// The month that a leap month follows in lunar year `year` (1 … 12), 0 when none or outside.
int LeapMonthOf(int year);
TLunarMonthDays LunarMonthDays(int year, int month);
// 353 … 355 days, or 383 … 385 with a leap month; 0 outside the tables.
int LunarYearDays(int year);
// `days` counts whole days from 1901-01-01 (the 11th day of the 11th month of lunar 1900).
TLunarDate SolarToLunar(int days);
// The number (1 = 小寒 … 24 = 冬至) of the solar term on that Gregorian day, 0 when none.
int SolarTermIndex(int year, int month, int day);
// "小 寒" … "冬 至" for 1 … 24; empty otherwise.
QString SolarTermText(int index);
