/*
 * Turns Gregorian dates into the texts of a lunisolar calendar label using packed tables.
 * LunarDateText first asks SolarTermIndex for a term on that day. Otherwise SolarToLunar counts
 * days from the first table day through whole lunar years and then months, and MonthText and
 * DayText format the result. LunarYearDays and LunarMonthDays decode the year and month lengths
 * from the month words and leap nibbles. LunarLabelText puts YearText in front.
 */
#include "support/lunar.h"

#include "support/lunartables.h"

namespace {

const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
const QString kMonthNumerals = QStringLiteral("正二三四五六七八九十");
const QString kDayTens = QStringLiteral("初十廿三");
const QString kDayUnits = QStringLiteral("一二三四五六七八九十");

const char* const kSolarTerms[24] = {
    "小 寒", "大 寒", "立 春", "雨 水", "惊 蛰", "春 分", "清 明", "谷 雨",
    "立 夏", "小 满", "芒 种", "夏 至", "小 暑", "大 暑", "立 秋", "处 暑",
    "白 露", "秋 分", "寒 露", "霜 降", "立 冬", "小 雪", "大 雪", "冬 至"};

// 1901-01-01 lies in the 11th month of lunar 1900, which the tables do not hold; its last two
// months are written out here. Lunar 1901 begins 49 days later, on 1901-02-19.
constexpr int kEleventhMonthStart = 11;  // 1901-01-01 is its 11th day
constexpr int kTwelfthMonthFirstDay = 19;
constexpr int kFirstNewYear = 49;

bool inTables(int year) { return year >= kLunarFirstYear && year <= kLunarLastYear; }

// Sixty-year cycles: positions counted from the year 4, a 甲子 year.
int cyclePosition(int year, int length) {
  // The remainder keeps the dividend's sign, so a negative one is moved into 0 … length−1. For
  // 2005, 2001 % 10 = 1 gives 乙, and 2001 % 12 = 9 gives 酉 and 鸡.
  const int r = (year - 4) % length;
  return r < 0 ? r + length : r;
}

bool bitSet(quint16 word, int bit) { return bit >= 0 && (word >> bit) & 1; }

}  // namespace

QString YearText(int year) {
  return QString(kStems.at(cyclePosition(year, 10))) + kBranches.at(cyclePosition(year, 12)) +
         QLatin1Char(' ') + kAnimals.at(cyclePosition(year, 12)) + QStringLiteral("年");
}

QString MonthText(int month) {
  if (month == 11) return QStringLiteral("十一月");
  if (month == 12) return QStringLiteral("十二月");
  if (month < 1 || month > 12) return QString();
  return QStringLiteral("  ") + kMonthNumerals.at(month - 1) + QStringLiteral("月");
}

QString DayText(int day) {
  if (day < 1 || day > 30) return QString();
  // Day 20 gives 廿 plus 十 and day 30 gives 三 plus 十, instead of a unit character.
  if (day == 20 || day == 30) return QString(kDayTens.at(day / 10)) + QStringLiteral("十");
  return QString(kDayTens.at((day - 1) / 10)) + kDayUnits.at((day - 1) % 10);
}

int LeapMonthOf(int year) {
  if (!inTables(year)) return 0;
  const int i = year - kLunarFirstYear;
  const quint8 b = kLunarLeapMonths[i / 2];
  return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

TLunarMonthDays LunarMonthDays(int year, int month) {
  TLunarMonthDays r;
  if (!inTables(year) || month < 1 || month > 12) return r;
  const quint16 word = kLunarMonthWords[year - kLunarFirstYear];
  const int leap = LeapMonthOf(year);
  // Month 1 reads bit 15. With a leap month after month 4, that leap month takes bit 11 and months
  // 5 … 12 move one bit down, so month 12 reads bit 3 instead of 4.
  int bit = 16 - month;
  if (leap > 0 && month > leap) --bit;
  r.Days = bitSet(word, bit) ? 30 : 29;
  if (month == leap) r.LeapDays = bitSet(word, bit - 1) ? 30 : 29;
  return r;
}

int LunarYearDays(int year) {
  int days = 0;
  for (int m = 1; m <= 12; ++m) {
    const TLunarMonthDays d = LunarMonthDays(year, m);
    days += d.Days + d.LeapDays;
  }
  return days;
}

TLunarDate SolarToLunar(int days) {
  TLunarDate r;
  if (days < 0) return r;
  // Days 0 … 18 are days 11 … 29 of the 11th month, and days 19 … 48 are days 1 … 30 of the 12th.
  if (days < kFirstNewYear) {
    r.Year = kLunarFirstYear - 1;
    const bool eleventh = days < kTwelfthMonthFirstDay;
    r.Month = eleventh ? 11 : 12;
    r.Day = eleventh ? days + kEleventhMonthStart : days - kTwelfthMonthFirstDay + 1;
    return r;
  }
  int rest = days - kFirstNewYear;
  int year = kLunarFirstYear;
  // Running past the last table year leaves the default date with Year 0.
  for (; inTables(year) && rest >= LunarYearDays(year); ++year) rest -= LunarYearDays(year);
  if (!inTables(year)) return r;  // past the end of lunar 2050
  // A month's leap month is counted right after it, and a remainder that lands there sets Leap.
  for (int month = 1; month <= 12; ++month) {
    const TLunarMonthDays d = LunarMonthDays(year, month);
    if (rest < d.Days) return {year, month, rest + 1, false};
    rest -= d.Days;
    if (rest < d.LeapDays) return {year, month, rest + 1, true};
    rest -= d.LeapDays;
  }
  return r;  // not reached: the year's days were counted above
}

int SolarTermIndex(int year, int month, int day) {
  if (!inTables(year) || month < 1 || month > 12) return 0;
  const quint8 b = kSolarTermDays[(year - kLunarFirstYear) * 12 + month - 1];
  // A high nibble of 9 puts the first term on day 6, and a low nibble of 4 puts the second on day
  // 19. A zero low nibble makes day 15 the second term.
  if (day < 15 && day == 15 - (b >> 4)) return 2 * month - 1;
  if (day >= 15 && day == 15 + (b & 0x0F)) return 2 * month;
  return 0;
}

QString SolarTermText(int index) {
  if (index < 1 || index > 24) return QString();
  return QString::fromUtf8(kSolarTerms[index - 1]);
}

QString LunarDateText(const QDate& date) {
  static const QDate first(kLunarFirstYear, 1, 1);
  static const QDate last(kLunarLastYear, 12, 31);
  if (!date.isValid() || date < first || date > last) return QString();
  const int term = SolarTermIndex(date.year(), date.month(), date.day());
  if (term > 0) return SolarTermText(term);
  // trimmed drops the leading spaces that MonthText gives months one to ten.
  const TLunarDate lunar = SolarToLunar(int(first.daysTo(date)));
  return (MonthText(lunar.Month) + DayText(lunar.Day)).trimmed();
}

QString LunarLabelText(const QDate& date) {
  const QString lunar = LunarDateText(date);
  const QString year = YearText(date.year());
  return lunar.isEmpty() ? year : year + QLatin1Char(' ') + lunar;
}
