#include "lunar/lunar_date.h"

#include <bit>
#include <cstddef>

#include "lunar/lunar_tables.h"

namespace lunar {

namespace {

constexpr bool IsGregorianLeapYear(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr bool IsTableYear(std::uint16_t lunarYear) {
    return lunarYear >= kFirstLunarYear && lunarYear <= kLastLunarYear;
}

// Leap month (0 = none) of the lunar year at `index` = year - 1901, from its nibble.
constexpr int LeapMonthAt(std::size_t index) {
    const std::uint8_t pair = LeapMonthTable[index / 2];
    return index % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Days of the lunar year at `index`: 29 for each of its 12 or 13 months, plus one for each month
// of 30 days, which is one set bit of its table word (the unused low bits are 0).
constexpr std::uint16_t YearLengthAt(std::size_t index) {
    const int months = LeapMonthAt(index) != 0 ? 13 : 12;
    return static_cast<std::uint16_t>(29 * months + std::popcount(LunarMonthSizeTable[index]));
}

// The year lengths, worked out by the compiler from the two tables, so that the walk over the
// years from 1901 costs one load and one comparison a year.
constexpr std::array<std::uint16_t, kLunarYearCount> kLunarYearLengths = [] {
    std::array<std::uint16_t, kLunarYearCount> lengths{};
    for (std::size_t i = 0; i < kLunarYearCount; ++i) {
        lengths[i] = YearLengthAt(i);
    }
    return lengths;
}();

// The tables agree with themselves: no month bits below the year's last month, leap months in
// 0..12, and the 149 years hold the days from lunar 1901-01-01 through lunar 2049-12-29.
constexpr bool TablesAreConsistent() {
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

constexpr bool WeekdayOffsetsMatchMonthStarts() {
    for (std::size_t i = 0; i < 12; ++i) {
        if (WeekdayMonthOffsets[i] != kDaysBeforeMonth[i] % 7) {
            return false;
        }
    }
    return true;
}
static_assert(WeekdayOffsetsMatchMonthStarts());

// Days before a Gregorian month in a common year; 0 for a month outside 1..12, so that no
// caller can read outside the table.
constexpr std::int32_t DaysBeforeMonth(std::uint16_t month) {
    return month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0;
}

// Days of the Gregorian calendar up to and including (year, month, day), counting year 1 day 1 as
// 1. The day is added unchecked, so a day past the month's end counts on into the next month.
constexpr std::int32_t DayCount(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    const std::int32_t before = std::int32_t{year} - 1;
    std::int32_t count = 365 * before + before / 4 - before / 100 + before / 400 +
                         DaysBeforeMonth(month) + day;
    if (IsGregorianLeapYear(year) && month > 2) {
        ++count;
    }
    return count;
}

// Day offset, from 1901-01-01, of the day after lunar 2049-12-29: the first one the tables
// cannot name.
constexpr std::int32_t kEndOfTablesOffset = kLunarEpochOffset + kLunarSpanDays;

}  // namespace

LunarDate& LunarDate::Clear() {
    Set(0, 0, 0, 0);
    return *this;
}

void LunarDate::Set(std::uint16_t newYear, std::uint16_t newMonth, std::uint16_t newDay,
                    std::uint8_t newLeap) {
    year = newYear;
    month = newMonth;
    day = newDay;
    leap = newLeap;
}

void LunarDate::Assign(LunarDate other) {
    Set(other.year, other.month, other.day, other.leap);
}

bool LunarDate::Equals(LunarDate other) const {
    return CompareDates(year, month, day, other.year, other.month, other.day) == 0 &&
           leap == other.leap;
}

int CompareDates(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1,
                 std::uint16_t y2, std::uint16_t m2, std::uint16_t d2) {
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

std::int32_t DaysBetween(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1,
                         std::uint16_t y2, std::uint16_t m2, std::uint16_t d2) {
    return DayCount(y1, m1, d1) - DayCount(y2, m2, d2);
}

void StepOneDay(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day,
                StepDirection direction) {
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

void StepDays(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::int32_t n) {
    const StepDirection direction = n < 0 ? StepDirection::Back : StepDirection::Forward;
    // |n| as unsigned, so that the most negative n has a magnitude too.
    const std::uint32_t steps = n < 0 ? 0u - static_cast<std::uint32_t>(n)
                                      : static_cast<std::uint32_t>(n);
    for (std::uint32_t i = 0; i < steps; ++i) {
        StepOneDay(year, month, day, direction);
    }
}

std::uint16_t GregorianMonthLength(std::uint16_t year, std::uint16_t month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    if (month == 2 && IsGregorianLeapYear(year)) {
        return 29;
    }
    return kGregorianMonthDays[month - 1];
}

std::uint16_t WeekdayOf(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (month < 1 || month > 12) {
        return 0;
    }
    const std::int32_t before = std::int32_t{year} - 1;
    std::int32_t t = day + WeekdayMonthOffsets[month - 1] + before % 7 + before / 4 -
                     before / 100 + before / 400;
    if (IsGregorianLeapYear(year) && month > 2) {
        ++t;
    }
    const std::int32_t weekday = t % 7;
    return static_cast<std::uint16_t>(weekday == 0 ? 7 : weekday);
}

std::int16_t LeapMonthOf(std::uint16_t lunarYear) {
    if (!IsTableYear(lunarYear)) {
        return -1;
    }
    return static_cast<std::int16_t>(LeapMonthAt(lunarYear - kFirstLunarYear));
}

std::uint32_t LunarMonthLength(std::uint16_t lunarYear, std::uint16_t month) {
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

std::uint16_t LunarDaysOfMonth(std::uint16_t lunarYear, std::uint16_t month, std::uint8_t leap) {
    const std::uint32_t lengths = LunarMonthLength(lunarYear, month);
    return static_cast<std::uint16_t>(leap != 0 ? lengths >> 16 : lengths & 0xFFFF);
}

std::uint16_t LunarYearLength(std::uint16_t lunarYear) {
    if (!IsTableYear(lunarYear)) {
        return 0;
    }
    return kLunarYearLengths[lunarYear - kFirstLunarYear];
}

std::uint8_t OffsetToLunar(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day,
                           std::int32_t offset) {
    std::int32_t n = offset - kLunarEpochOffset;  // days after lunar 1901-01-01
    std::uint16_t lunarYear = kFirstLunarYear;
    // The walk stops in 2049 whatever the offset, so an offset past the tables cannot read
    // beyond them; its excess ends up in the day.
    while (lunarYear < kLastLunarYear && n >= LunarYearLength(lunarYear)) {
        n -= LunarYearLength(lunarYear);
        ++lunarYear;
    }
    const int leapMonth = LeapMonthOf(lunarYear);
    const int lastMonth = 12;
    for (std::uint16_t lunarMonth = 1;; ++lunarMonth) {
        const std::uint32_t lengths = LunarMonthLength(lunarYear, lunarMonth);
        const std::int32_t regularDays = static_cast<std::int32_t>(lengths & 0xFFFF);
        if (n < regularDays || (lunarMonth == lastMonth && leapMonth != lastMonth)) {
            year = lunarYear;
            month = lunarMonth;
            day = static_cast<std::uint16_t>(1 + n);
            return 0;
        }
        n -= regularDays;
        if (lunarMonth == leapMonth) {
            const std::int32_t leapDays = static_cast<std::int32_t>(lengths >> 16);
            if (n < leapDays || lunarMonth == lastMonth) {
                year = lunarYear;
                month = lunarMonth;
                day = static_cast<std::uint16_t>(1 + n);
                return 1;
            }
            n -= leapDays;
        }
    }
}

bool GregorianToLunar(std::uint16_t gy, std::uint16_t gm, std::uint16_t gd,
                      std::uint16_t& ly, std::uint16_t& lm, std::uint16_t& ld,
                      std::uint8_t& leap) {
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

bool LunarToGregorian(std::uint16_t ly, std::uint16_t lm, std::uint16_t ld, std::uint8_t leap,
                      std::uint16_t& gy, std::uint16_t& gm, std::uint16_t& gd) {
    if (!IsTableYear(ly) || lm < 1 || lm > 12) {
        return false;
    }
    if (leap != 0 && LeapMonthOf(ly) != lm) {
        leap = 0;
    }
    // The first guess is the Gregorian date with the same numbers; the lunar date always lies
    // some days to weeks after it, and the guess walks there a day at a time.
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

}  // namespace lunar
