// The lunar calendar of the main window's date label: texts, the table decoding and the
// conversion, checked against dates of the published Chinese calendar.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <vector>

#include "support/lunar.h"

namespace {

int daysFrom1901(const QDate& d) { return int(QDate(1901, 1, 1).daysTo(d)); }

TEST(LunarTexts, YearNames) {
  const struct {
    int year;
    const char* text;
  } cases[] = {{2005, "乙酉 鸡年"}, {1901, "辛丑 牛年"}, {2004, "甲申 猴年"}, {2023, "癸卯 兔年"},
               {1984, "甲子 鼠年"}, {2024, "甲辰 龙年"}, {2050, "庚午 马年"}, {4, "甲子 鼠年"},
               {63, "癸亥 猪年"}};
  for (const auto& c : cases) EXPECT_EQ(YearText(c.year), QString::fromUtf8(c.text)) << c.year;
}

TEST(LunarTexts, MonthNames) {
  const char* const names[] = {"  正月", "  二月", "  三月", "  四月", "  五月", "  六月",
                               "  七月", "  八月", "  九月", "  十月", "十一月", "十二月"};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(MonthText(m), QString::fromUtf8(names[m - 1])) << m;
  EXPECT_EQ(MonthText(0), QString());
  EXPECT_EQ(MonthText(13), QString());
}

TEST(LunarTexts, DayNames) {
  const char* const names[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                               "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "廿十",
                               "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
  for (int d = 1; d <= 30; ++d) EXPECT_EQ(DayText(d), QString::fromUtf8(names[d - 1])) << d;
  EXPECT_EQ(DayText(0), QString());
  EXPECT_EQ(DayText(31), QString());
}

TEST(LunarTexts, SolarTermNames) {
  const char* const names[] = {"小 寒", "大 寒", "立 春", "雨 水", "惊 蛰", "春 分", "清 明", "谷 雨",
                               "立 夏", "小 满", "芒 种", "夏 至", "小 暑", "大 暑", "立 秋", "处 暑",
                               "白 露", "秋 分", "寒 露", "霜 降", "立 冬", "小 雪", "大 雪", "冬 至"};
  for (int n = 1; n <= 24; ++n) EXPECT_EQ(SolarTermText(n), QString::fromUtf8(names[n - 1])) << n;
}

// Lunar dates and solar terms as the published calendar has them.
TEST(LunarDateText, KnownDates) {
  const struct {
    QDate date;
    const char* text;
  } cases[] = {
      {QDate(2005, 2, 21), "正月十三"},
      {QDate(2005, 2, 9), "正月初一"},
      {QDate(2005, 2, 8), "十二月三十"},
      {QDate(2005, 3, 1), "正月廿一"},
      {QDate(2005, 12, 5), "十一月初五"},
      {QDate(2005, 3, 11), "二月初二"},
      {QDate(2005, 2, 4), "立 春"},
      {QDate(2004, 1, 21), "大 寒"},  // the term wins over 十二月三十
      {QDate(2023, 4, 20), "谷 雨"},
      {QDate(2023, 3, 22), "二月初一"},  // first day of the leap second month
      {QDate(2023, 2, 20), "二月初一"},
      {QDate(2020, 5, 23), "四月初一"},  // leap fourth month
      {QDate(2020, 4, 23), "四月初一"},
      {QDate(2025, 7, 25), "六月初一"},  // leap sixth month
      {QDate(2025, 6, 25), "六月初一"},
      {QDate(2033, 12, 22), "十一月初一"},  // leap eleventh month
      {QDate(2024, 2, 9), "十二月三十"},
      {QDate(2025, 1, 28), "十二月廿九"},
      {QDate(2024, 2, 29), "正月廿十"},  // day 20 is written 廿十
      {QDate(1901, 1, 1), "十一月十一"},
      {QDate(1901, 1, 19), "十一月廿九"},
      {QDate(1901, 1, 20), "十二月初一"},
      {QDate(1901, 2, 18), "十二月三十"},
      {QDate(1901, 2, 19), "雨 水"},  // also the lunar new year 1901
      {QDate(2050, 12, 31), "十一月十八"},
      {QDate(2021, 12, 21), "冬 至"},  // the solstice fell a minute before midnight
      {QDate(2022, 2, 4), "立 春"},
      {QDate(2000, 3, 20), "春 分"},
      {QDate(2024, 6, 21), "夏 至"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LunarDateText(c.date), QString::fromUtf8(c.text)) << c.date.toString(Qt::ISODate).toStdString();
  }
}

TEST(LunarDateText, OutsideTheTablesIsEmpty) {
  EXPECT_EQ(LunarDateText(QDate(1900, 12, 31)), QString());
  EXPECT_EQ(LunarDateText(QDate(2051, 1, 1)), QString());
  EXPECT_EQ(LunarDateText(QDate()), QString());
}

TEST(LunarDateText, MainWindowLabel) {
  EXPECT_EQ(LunarLabelText(QDate(2005, 2, 21)), QStringLiteral("乙酉 鸡年 正月十三"));
  // The year part follows the Gregorian year, so before the new year it already names the next.
  EXPECT_EQ(LunarLabelText(QDate(2005, 2, 8)), QStringLiteral("乙酉 鸡年 十二月三十"));
  EXPECT_EQ(LunarLabelText(QDate(2005, 2, 4)), QStringLiteral("乙酉 鸡年 立 春"));
  EXPECT_EQ(LunarLabelText(QDate(2051, 3, 1)), QStringLiteral("辛未 羊年"));
}

// Lunar new year's days: the first day of month 1, after the 29th or 30th of month 12.
TEST(SolarToLunar, SpringFestivals) {
  const QDate festivals[] = {
      QDate(1901, 2, 19), QDate(1903, 1, 29), QDate(1912, 2, 18), QDate(1949, 1, 29), QDate(1950, 2, 17),
      QDate(1976, 1, 31), QDate(1984, 2, 2),  QDate(1990, 1, 27), QDate(2000, 2, 5),  QDate(2001, 1, 24),
      QDate(2004, 1, 22), QDate(2005, 2, 9),  QDate(2006, 1, 29), QDate(2008, 2, 7),  QDate(2010, 2, 14),
      QDate(2015, 2, 19), QDate(2019, 2, 5),  QDate(2020, 1, 25), QDate(2021, 2, 12), QDate(2022, 2, 1),
      QDate(2023, 1, 22), QDate(2024, 2, 10), QDate(2025, 1, 29), QDate(2026, 2, 17), QDate(2030, 2, 3),
      QDate(2050, 1, 23)};
  for (const QDate& d : festivals) {
    SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
    const TLunarDate day = SolarToLunar(daysFrom1901(d));
    EXPECT_EQ(day.Year, d.year());
    EXPECT_EQ(day.Month, 1);
    EXPECT_EQ(day.Day, 1);
    EXPECT_FALSE(day.Leap);
    const TLunarDate eve = SolarToLunar(daysFrom1901(d) - 1);
    EXPECT_EQ(eve.Year, d.year() - 1);
    EXPECT_EQ(eve.Month, 12);
    EXPECT_GE(eve.Day, 29);
  }
}

TEST(SolarToLunar, LeapMonthsCarryTheNumberOfTheMonthBefore) {
  const struct {
    QDate firstDay;
    int month;
  } leaps[] = {{QDate(2020, 5, 23), 4}, {QDate(2023, 3, 22), 2}, {QDate(2025, 7, 25), 6},
               {QDate(2033, 12, 22), 11}, {QDate(2004, 3, 21), 2}, {QDate(2006, 8, 24), 7}};
  for (const auto& c : leaps) {
    SCOPED_TRACE(c.firstDay.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(LeapMonthOf(c.firstDay.year()), c.month);
    const TLunarDate first = SolarToLunar(daysFrom1901(c.firstDay));
    EXPECT_EQ(first.Month, c.month);
    EXPECT_EQ(first.Day, 1);
    EXPECT_TRUE(first.Leap);
    const TLunarDate before = SolarToLunar(daysFrom1901(c.firstDay) - 1);
    EXPECT_EQ(before.Month, c.month);
    EXPECT_FALSE(before.Leap);
    EXPECT_GE(before.Day, 29);
  }
}

TEST(SolarToLunar, OutsideTheTables) {
  EXPECT_EQ(SolarToLunar(-1).Year, 0);
  EXPECT_EQ(SolarToLunar(daysFrom1901(QDate(2051, 2, 10))).Year, 2050);  // last day of lunar 2050
  EXPECT_EQ(SolarToLunar(daysFrom1901(QDate(2051, 2, 11))).Year, 0);
}

// The rows of the month-length table that the calendar's documentation spells out.
TEST(LunarTables, MonthLengths) {
  const struct {
    int year;
    int leap;
    std::vector<int> lengths;  // in calendar order, the leap month after its month
    int days;
  } rows[] = {
      {1901, 0, {29, 30, 29, 29, 30, 29, 30, 29, 30, 30, 30, 29}, 354},
      {1903, 5, {29, 30, 29, 30, 29, 29, 30, 29, 29, 30, 30, 29, 30}, 383},
      {2004, 2, {29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30}, 384},
      {2005, 0, {29, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29}, 354},
      {2006, 7, {30, 29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30}, 385},
      {2050, 3, {29, 30, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30, 29}, 384},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.year);
    EXPECT_EQ(LeapMonthOf(r.year), r.leap);
    std::vector<int> lengths;
    for (int m = 1; m <= 12; ++m) {
      const TLunarMonthDays d = LunarMonthDays(r.year, m);
      lengths.push_back(d.Days);
      if (d.LeapDays) lengths.push_back(d.LeapDays);
    }
    EXPECT_EQ(lengths, r.lengths);
    EXPECT_EQ(LunarYearDays(r.year), r.days);
  }
}

// The solar-term rows spelled out in the documentation: January 1901 is 0x96, so 小寒 falls on
// the 6th (15 - 9) and 大寒 on the 21st (15 + 6).
TEST(LunarTables, SolarTermDays) {
  const struct {
    int year;
    unsigned char bytes[12];
  } rows[] = {{1901, {0x96, 0xB4, 0x96, 0xA6, 0x97, 0x97, 0x78, 0x79, 0x79, 0x69, 0x78, 0x77}},
              {2005, {0xA5, 0xB3, 0xA5, 0xA5, 0xA6, 0xA6, 0x88, 0x88, 0x88, 0x78, 0x87, 0x87}}};
  for (const auto& r : rows) {
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE(QString("%1-%2").arg(r.year).arg(m).toStdString());
      const int first = 15 - (r.bytes[m - 1] >> 4);
      const int second = 15 + (r.bytes[m - 1] & 0x0F);
      for (int d = 1; d <= QDate(r.year, m, 1).daysInMonth(); ++d) {
        const int want = d == first ? 2 * m - 1 : d == second ? 2 * m : 0;
        EXPECT_EQ(SolarTermIndex(r.year, m, d), want) << d;
      }
    }
  }
}

// The terms that fall within a minute of midnight in Beijing, where an error of a fraction of an
// arcsecond in the sun's place moves the day. Each must be on its day and not on the day across
// that midnight.
TEST(LunarTables, SolarTermsNearMidnight) {
  const struct {
    QDate day;
    int term;
    int across;  // the neighbouring day on the other side of the near midnight: -1 or +1
  } cases[] = {
      {QDate(1951, 12, 23), 24, -1},  // 00:00:01; a half-arcsecond ephemeris put it on the 22nd
      {QDate(1979, 1, 20), 2, +1},    // 23:59:54
      {QDate(1911, 5, 7), 9, -1},     // 00:00:16
      {QDate(1923, 2, 19), 4, +1},    // 23:59:40
      {QDate(2021, 12, 21), 24, +1},  // 23:59:17
      {QDate(1950, 4, 20), 8, +1},    // 23:59:05
      {QDate(2008, 5, 21), 10, -1},   // 00:00:53
      {QDate(1917, 12, 8), 23, -1},   // 00:00:59
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(SolarTermIndex(c.day.year(), c.day.month(), c.day.day()), c.term);
    const QDate other = c.day.addDays(c.across);
    EXPECT_EQ(SolarTermIndex(other.year(), other.month(), other.day()), 0);
    EXPECT_EQ(LunarDateText(c.day), SolarTermText(c.term));
  }
}

// Over the whole range the tables must describe a calendar: days follow each other without gaps,
// months have 29 or 30 days, years 12 or 13 months of the right total, and every Gregorian year
// has its 24 solar terms in order.
TEST(LunarTables, DescribeAConsistentCalendar) {
  for (int y = 1901; y <= 2050; ++y) {
    const int days = LunarYearDays(y);
    if (LeapMonthOf(y) == 0)
      EXPECT_TRUE(days >= 353 && days <= 355) << y << ": " << days;
    else
      EXPECT_TRUE(days >= 383 && days <= 385) << y << ": " << days;
    EXPECT_LE(LeapMonthOf(y), 12);
  }
  TLunarDate prev = SolarToLunar(0);
  int lastTerm = 0;
  int termYear = 1901;
  int termsThisYear = 0;
  const QDate first(1901, 1, 1);
  for (QDate d = first.addDays(1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
    const TLunarDate cur = SolarToLunar(int(first.daysTo(d)));
    const bool sameMonth = cur.Year == prev.Year && cur.Month == prev.Month && cur.Leap == prev.Leap;
    if (sameMonth) {
      ASSERT_EQ(cur.Day, prev.Day + 1) << d.toString(Qt::ISODate).toStdString();
    } else {
      ASSERT_EQ(cur.Day, 1) << d.toString(Qt::ISODate).toStdString();
      ASSERT_TRUE(prev.Day == 29 || prev.Day == 30) << d.toString(Qt::ISODate).toStdString();
    }
    if (d.year() != termYear) {
      ASSERT_EQ(termsThisYear, 24) << termYear;
      termYear = d.year();
      termsThisYear = 0;
      lastTerm = 0;
    }
    if (const int term = SolarTermIndex(d.year(), d.month(), d.day())) {
      ASSERT_EQ(term, lastTerm + 1) << d.toString(Qt::ISODate).toStdString();
      lastTerm = term;
      ++termsThisYear;
    }
    prev = cur;
  }
  EXPECT_EQ(termsThisYear, 24);
}

}  // namespace
