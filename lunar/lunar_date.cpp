#include "lunar/lunar_date.h"

#include <array>
#include <bit>
#include <cstddef>

#include "lunar/lunar_tables.h"

namespace lunar {

namespace {

constexpr bool IsGregorianLeapYear(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr bool IsTableYear(std::uint16_t lunarYear)
{
    return lunarYear >= kFirstLunarYear && lunarYear <= kLastLunarYear;
}

// Leap month (0 = none) of the lunar year at `index` = year - 1901, from its nibble.
constexpr int LeapMonthAt(std::size_t index)
{
    const std::uint8_t pair = LeapMonthTable[index / 2];
    return index % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Days of the lunar year at `index`: 29 for each of its 12 or 13 months, plus one for each month
// of 30 days, which is one set bit of its table word (the unused low bits are 0).
constexpr std::uint16_t YearLengthAt(std::size_t index)
{
    const int months = LeapMonthAt(index) != 0 ? 13 : 12;
    return static_cast<std::uint16_t>(29 * months + std::popcount(LunarMonthSizeTable[index]));
}

// The year lengths, worked out by the compiler from the two tables.
constexpr std::array<std::uint16_t, kLunarYearCount> kLunarYearLengths = [] {
    std::array<std::uint16_t, kLunarYearCount> lengths{};
    for (std::size_t i = 0; i < kLunarYearCount; ++i) {
        lengths[i] = YearLengthAt(i);
    }
    return lengths;
}();

// The tables agree with themselves: no month bits below the year's last month, leap months in
// 0..12, and the 149 years hold the days from lunar 1901-01-01 through lunar 2049-12-29.
constexpr bool TablesAreConsistent()
{
    std::int32_t total = 0;
    for (std::size_t i = 0; i < kLunarYearCount; ++i) {
        const int leapMonth = LeapMonthAt(i);
        const int unusedBits = leapMonth != 0 ? 3 : 4;
        if (leapMonth > 12 || (LunarMonthSizeTable[i] & ((1u << unusedBits) - 1)) != 0) {
            return false;
        }
        total += kLunarYearLengths[i];
    }
    return total == kLunarSpanDays && (LeapMonthTable.back() & 0x0F) == 0;
}
static_assert(TablesAreConsistent());

constexpr bool WeekdayOffsetsMatchMonthStarts()
{
    for (std::size_t i = 0; i < 12; ++i) {
        if (WeekdayMonthOffsets[i] != kDaysBeforeMonth[i] % 7) {
            return false;
        }
    }
    return true;
}
static_assert(WeekdayOffsetsMatchMonthStarts());

// Day offset, from 1901-01-01, of the day after lunar 2049-12-29: the first one the tables
// cannot name.
constexpr std::int32_t kEndOfTablesOffset = kLunarEpochOffset + kLunarSpanDays;

// Where every lunar month begins, worked out by the compiler from the two tables: one row per
// lunar year 1901..2049 (index year - 1901), and in it the day offset (days since Gregorian
// 1901-01-01) of the first day of each of the year's months in calendar order, column 0 being
// month 1 and the leap month taking the column after the regular month of its number. The
// columns after the year's last month, column 12 of a year without a leap month and column 13
// always, hold the next year's New Year, so that a row ends with the day its year ends before.
// A lunar date's day offset is then the start of its month plus its day - 1.
constexpr std::size_t kMonthColumns = 14;
using LunarMonthStarts = std::array<std::uint16_t, kMonthColumns>;

constexpr std::array<LunarMonthStarts, kLunarYearCount> kLunarMonthStarts = [] {
    std::array<LunarMonthStarts, kLunarYearCount> starts{};
    std::int32_t offset = kLunarEpochOffset;
    for (std::size_t i = 0; i < kLunarYearCount; ++i) {
        const int months = LeapMonthAt(i) != 0 ? 13 : 12;
        for (int column = 0; column < static_cast<int>(kMonthColumns); ++column) {
            starts[i][static_cast<std::size_t>(column)] = static_cast<std::uint16_t>(offset);
            if (column < months) {
                // The months in calendar order take bits 15, 14, ... of the year's word.
                offset += (static_cast<unsigned>(LunarMonthSizeTable[i]) >> (15 - column)) & 1u ? 30 : 29;
            }
        }
    }
    return starts;
}();

// Each row starts where the one before ended and spans its year's length, and the last row ends
// with the tables, which the 16-bit columns can hold.
constexpr bool MonthStartsMatchYearLengths()
{
    std::int32_t newYear = kLunarEpochOffset;
    for (std::size_t i = 0; i < kLunarYearCount; ++i) {
        const LunarMonthStarts& row = kLunarMonthStarts[i];
        if (row[0] != newYear || row[kMonthColumns - 1] - row[0] != kLunarYearLengths[i]) {
            return false;
        }
        newYear = row[kMonthColumns - 1];
    }
    return newYear == kEndOfTablesOffset;
}
static_assert(kEndOfTablesOffset <= UINT16_MAX);
static_assert(MonthStartsMatchYearLengths());

// Row of kLunarMonthStarts holding a day offset; an offset before the tables gives the first row
// and one after them the last. A lunar year keeps to the solar year, 365.2425 days on average,
// and its New Year stays within a month, so that the estimate from the average is at most one
// row off, as the check below confirms for every day of the tables.
constexpr std::size_t LunarYearIndexOf(std::int32_t offset)
{
    if (offset < kLunarEpochOffset) {
        return 0;
    }
    if (offset >= kEndOfTablesOffset) {
        return kLunarYearCount - 1;
    }
    auto index = static_cast<std::size_t>((offset - kLunarEpochOffset) * 400 / 146097);  // [0, 148]
    if (offset < kLunarMonthStarts[index][0]) {
        --index;
    } else if (offset >= kLunarMonthStarts[index][kMonthColumns - 1]) {
        ++index;
    }
    return index;
}

constexpr bool EveryDayFindsItsYear()
{
    for (std::int32_t offset = kLunarEpochOffset; offset < kEndOfTablesOffset; ++offset) {
        const LunarMonthStarts& row = kLunarMonthStarts[LunarYearIndexOf(offset)];
        if (offset < row[0] || offset >= row[kMonthColumns - 1]) {
            return false;
        }
    }
    return true;
}
static_assert(EveryDayFindsItsYear());

// Days before a Gregorian month in a common year; 0 for a month outside 1..12, so that no
// caller can read outside the table.
constexpr std::int32_t DaysBeforeMonth(std::uint16_t month)
{
    return month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0;
}

// Days of the Gregorian calendar up to and including (year, month, day), counting year 1 day 1 as
// 1. The day is added unchecked, so a day past the month's end counts on into the next month.
constexpr std::int32_t DayCount(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    const std::int32_t before = std::int32_t{year} - 1;
    std::int32_t count =
        365 * before + before / 4 - before / 100 + before / 400 + DaysBeforeMonth(month) + day;
    if (IsGregorianLeapYear(year) && month > 2) {
        ++count;
    }
    return count;
}

// The Gregorian date of a day offset from 1901-01-01 in 0..72683 (through 2099-12-31), where
// every fourth year is a leap year. The years are counted from 1 March, so that the leap day
// ends its year: four years are then 1461 days, and the months March..February follow one
// pattern of 153 days per five months.
constexpr LunarDate GregorianDateOf(std::int32_t offset)
{
    const std::int32_t sinceMarch1900 = offset + 306;                           // 1900-03-01 .. 1901-01-01
    const std::int32_t years = (4 * sinceMarch1900 + 3) / 1461;                 // March years since 1900
    const std::int32_t dayOfYear = sinceMarch1900 - (365 * years + years / 4);  // [0, 365]
    const std::int32_t monthFromMarch = (5 * dayOfYear + 2) / 153;              // [0, 11]
    const std::int32_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const std::int32_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int32_t year = 1900 + years + (month <= 2 ? 1 : 0);
    return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
            static_cast<std::uint16_t>(day), 0};
}

// GregorianDateOf gives, for every day of the tables, a real date that counts back to the day.
constexpr bool GregorianDatesCountBack()
{
    for (std::int32_t offset = 0; offset < kEndOfTablesOffset; ++offset) {
        const LunarDate date = GregorianDateOf(offset);
        const int monthDays =
            date.month == 2 && IsGregorianLeapYear(date.year) ? 29 : kGregorianMonthDays[date.month - 1u];
        if (date.day < 1 || date.day > monthDays ||
            DayCount(date.year, date.month, date.day) - DayCount(1901, 1, 1) != offset) {
            return false;
        }
    }
    return true;
}
static_assert(GregorianDatesCountBack());

}  // namespace

LunarDate& LunarDate::Clear()
{
    Set(0, 0, 0, 0);
    return *this;
}

void LunarDate::Set(std::uint16_t newYear, std::uint16_t newMonth, std::uint16_t newDay, std::uint8_t newLeap)
{
    year = newYear;
    month = newMonth;
    day = newDay;
    leap = newLeap;
}

void LunarDate::Assign(LunarDate other)
{
    Set(other.year, other.month, other.day, other.leap);
}

bool LunarDate::Equals(LunarDate other) const
{
    return CompareDates(year, month, day, other.year, other.month, other.day) == 0 && leap == other.leap;
}

int CompareDates(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1, std::uint16_t y2, std::uint16_t m2,
                 std::uint16_t d2)
{
    if (y1 != y2) {
        return y1 > y2 ? 1 : -1;
    }
    if (m1 != m2) {
        return m1 > m2 ? 1 : -1;
    }
    if (d1 != d2) {
        return d1 > d2 ? 1 : -1;
    }
    return 0;
}

std::int32_t DaysBetween(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1, std::uint16_t y2,
                         std::uint16_t m2, std::uint16_t d2)
{
    return DayCount(y1, m1, d1) - DayCount(y2, m2, d2);
}

void StepOneDay(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, StepDirection direction)
{
    if (direction == StepDirection::Forward) {
        ++day;
        if (day > GregorianMonthLength(year, month)) {
            day = 1;
            if (month >= 12) {
                month = 1;
                ++year;
            } else {
                ++month;
            }
        }
        return;
    }
    // Day 0, which no caller passes, steps back like day 1, to the previous month's last day,
    // rather than wrapping round to day 65535.
    if (day > 1) {
        --day;
        return;
    }
    if (month <= 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
    day = GregorianMonthLength(year, month);
}

void StepDays(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::int32_t n)
{
    const StepDirection direction = n < 0 ? StepDirection::Back : StepDirection::Forward;
    // |n| as unsigned, so that the most negative n has a magnitude too.
    const std::uint32_t steps = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    for (std::uint32_t i = 0; i < steps; ++i) {
        StepOneDay(year, month, day, direction);
    }
}

std::uint16_t GregorianMonthLength(std::uint16_t year, std::uint16_t month)
{
    if (month < 1 || month > 12) {
        return 0;
    }
    if (month == 2 && IsGregorianLeapYear(year)) {
        return 29;
    }
    return kGregorianMonthDays[month - 1];
}

std::uint16_t WeekdayOf(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    if (month < 1 || month > 12) {
        return 0;
    }
    const std::int32_t before = std::int32_t{year} - 1;
    std::int32_t t =
        day + WeekdayMonthOffsets[month - 1] + before % 7 + before / 4 - before / 100 + before / 400;
    if (IsGregorianLeapYear(year) && month > 2) {
        ++t;
    }
    const std::int32_t weekday = t % 7;
    return static_cast<std::uint16_t>(weekday == 0 ? 7 : weekday);
}

std::int16_t LeapMonthOf(std::uint16_t lunarYear)
{
    if (!IsTableYear(lunarYear)) {
        return -1;
    }
    return static_cast<std::int16_t>(LeapMonthAt(lunarYear - kFirstLunarYear));
}

std::uint32_t LunarMonthLength(std::uint16_t lunarYear, std::uint16_t month)
{
    if (!IsTableYear(lunarYear) || month < 1 || month > 12) {
        return 0;
    }
    const int leapMonth = LeapMonthOf(lunarYear);
    const std::uint16_t word = LunarMonthSizeTable[lunarYear - kFirstLunarYear];
    // Months after the leap month sit one bit lower, the leap month taking the bit between.
    const int bit = leapMonth != 0 && month > leapMonth ? 15 - month : 16 - month;  // [3, 15]
    const std::uint32_t regularDays = (word >> bit) & 1u ? 30 : 29;
    std::uint32_t leapDays = 0;
    if (month == leapMonth) {
        leapDays = (word >> (bit - 1)) & 1u ? 30 : 29;
    }
    return leapDays << 16 | regularDays;
}

std::uint16_t LunarDaysOfMonth(std::uint16_t lunarYear, std::uint16_t month, std::uint8_t leap)
{
    const std::uint32_t lengths = LunarMonthLength(lunarYear, month);
    return static_cast<std::uint16_t>(leap != 0 ? lengths >> 16 : lengths & 0xFFFF);
}

std::uint16_t LunarYearLength(std::uint16_t lunarYear)
{
    if (!IsTableYear(lunarYear)) {
        return 0;
    }
    return kLunarYearLengths[lunarYear - kFirstLunarYear];
}

std::uint8_t OffsetToLunar(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::int32_t offset)
{
    const std::size_t index = LunarYearIndexOf(offset);
    const LunarMonthStarts& starts = kLunarMonthStarts[index];
    const int leapMonth = LeapMonthAt(index);
    // The day lies in the last month of its year that has begun by then. A day past the tables
    // stays in lunar 2049's last month, one before them in lunar 1901's first.
    const std::size_t lastColumn = leapMonth != 0 ? 12 : 11;
    std::size_t column = 0;
    for (std::size_t next = 1; next <= lastColumn; ++next) {
        column += offset >= starts[next] ? 1u : 0u;
    }
    // Before the leap month, column c holds month c + 1; the leap month and the months after it
    // sit one column further on.
    const bool inOrAfterLeapMonth = leapMonth != 0 && column >= static_cast<std::size_t>(leapMonth);
    year = static_cast<std::uint16_t>(kFirstLunarYear + index);
    month = static_cast<std::uint16_t>(inOrAfterLeapMonth ? column : column + 1);
    // Unsigned, so that an offset far outside the tables cannot overflow; outside them the day
    // is not a real one in any case.
    day = static_cast<std::uint16_t>(1u + static_cast<std::uint32_t>(offset) - std::uint32_t{starts[column]});
    return leapMonth != 0 && column == static_cast<std::size_t>(leapMonth) ? 1 : 0;
}

bool GregorianToLunar(std::uint16_t gy, std::uint16_t gm, std::uint16_t gd, std::uint16_t& ly,
                      std::uint16_t& lm, std::uint16_t& ld, std::uint8_t& leap)
{
    if (gm < 1 || gm > 12 || gy > 2048 || CompareDates(gy, gm, gd, 1901, 2, 19) < 0) {
        return false;
    }
    const std::int32_t offset = DaysBetween(gy, gm, gd, 1901, 1, 1);
    // A day number large enough to carry the date past lunar 2049-12-29 has no lunar date in
    // the tables; it is refused like the other dates outside the span.
    if (offset >= kEndOfTablesOffset) {
        return false;
    }
    leap = OffsetToLunar(ly, lm, ld, offset);
    return true;
}

namespace {

// LunarToGregorian's answer for a lunar date that has no Gregorian day in the span: what the
// search over Gregorian days, with GregorianToLunar as the test, leaves in the outputs when it
// gives up. The first guess is the Gregorian date with the same numbers; the lunar date always
// lies some days to weeks after it, and the guess walks there a day at a time. Dates that exist
// and that the walk reaches are answered directly, and give the same result.
bool SearchGregorianDay(std::uint16_t ly, std::uint16_t lm, std::uint16_t ld, std::uint8_t leap,
                        std::uint16_t& gy, std::uint16_t& gm, std::uint16_t& gd)
{
    gy = ly;
    gm = lm;
    gd = ld;
    std::uint16_t foundYear = 0;
    std::uint16_t foundMonth = 0;
    std::uint16_t foundDay = 0;
    std::uint8_t foundLeap = 0;
    if (!GregorianToLunar(gy, gm, gd, foundYear, foundMonth, foundDay, foundLeap)) {
        return false;
    }
    constexpr int kMaxAttempts = 100;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const int order = CompareDates(foundYear, foundMonth, foundDay, ly, lm, ld);
        if (order == 0) {
            if (foundLeap == leap) {
                return true;
            }
            // Same numbers in the wrong one of the two months that carry them: jump a month
            // towards the other one.
            StepDays(gy, gm, gd, foundLeap != 0 ? -31 : 31);
        } else {
            StepOneDay(gy, gm, gd, order > 0 ? StepDirection::Back : StepDirection::Forward);
        }
        if (!GregorianToLunar(gy, gm, gd, foundYear, foundMonth, foundDay, foundLeap)) {
            return false;
        }
    }
    return false;
}

// Day offset of Gregorian 2048-12-31, the last day GregorianToLunar converts.
constexpr std::int32_t kLastGregorianOffset = DayCount(2048, 12, 31) - DayCount(1901, 1, 1);

}  // namespace

bool LunarToGregorian(std::uint16_t ly, std::uint16_t lm, std::uint16_t ld, std::uint8_t leap,
                      std::uint16_t& gy, std::uint16_t& gm, std::uint16_t& gd)
{
    if (!IsTableYear(ly) || lm < 1 || lm > 12) {
        return false;
    }
    const std::size_t index = ly - kFirstLunarYear;
    const int leapMonth = LeapMonthAt(index);
    if (leap != 0 && leapMonth != lm) {
        leap = 0;
    }
    // A date of the tables whose Gregorian day lies in GregorianToLunar's span is what the
    // search finds, unless the search's first guess, the Gregorian date with the same numbers,
    // lies before 1901-02-19 (lunar 1901's month 1 and month 2 up to day 18); its Gregorian day
    // is its month's start plus the day. A leap flag other than 0 or 1 names no month.
    if (leap <= 1 && ld >= 1 && CompareDates(ly, lm, ld, 1901, 2, 19) >= 0) {
        const LunarMonthStarts& starts = kLunarMonthStarts[index];
        // Before the leap month, month m has column m - 1; the leap month and the months after
        // it sit one column further on.
        const bool afterLeapMonth = leapMonth != 0 && lm > leapMonth;
        const std::size_t column = lm - 1u + (afterLeapMonth ? 1u : 0u) + leap;  // [0, 12]
        const std::int32_t offset = starts[column] + ld - 1;
        if (offset < starts[column + 1] && offset <= kLastGregorianOffset) {
            const LunarDate date = GregorianDateOf(offset);
            gy = date.year;
            gm = date.month;
            gd = date.day;
            return true;
        }
    }
    return SearchGregorianDay(ly, lm, ld, leap, gy, gm, gd);
}

}  // namespace lunar
