/*
 * Checks the conversions between calendar parts and OLE dates, which count days from 1899-12-30
 * and hold the time of day as a fraction. Known pairs are run through MakeDate and SplitDate in
 * both directions; further tests take the limits, the rounding to seconds, whole days and
 * weekdays. The last test walks the whole span without a table, checking each day against the one
 * before it. The tests change no shared state, so they can run in any order.
 */
#include "platform/ole_date.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace platform {
namespace {

// One moment in both forms. The fraction counts forward in time even when the value is negative:
// -1.25 is day -1 plus a quarter of a day, 06:00 on 1899-12-29.
struct DateRow {
    DateTimeParts parts;
    DATE value;
};

// Dates at both ends of the span, around the epoch (where the sign of the value flips), at
// century leap rules and at times of day, with the value an OLE date gives them.
constexpr std::array<DateRow, 12> kDateRows = {{
    {{100, 1, 1, 0, 0, 0}, -657434.0},
    {{100, 1, 1, 12, 0, 0}, -657434.5},
    {{1899, 12, 29, 6, 0, 0}, -1.25},
    {{1899, 12, 29, 0, 0, 0}, -1.0},
    {{1899, 12, 30, 0, 0, 0}, 0.0},
    {{1899, 12, 30, 18, 0, 0}, 0.75},
    {{1900, 3, 1, 0, 0, 0}, 61.0},
    {{1901, 2, 19, 0, 0, 0}, 416.0},
    {{2000, 2, 29, 0, 0, 0}, 36585.0},
    {{2024, 2, 4, 16, 26, 47}, 45326.0 + (16 * 3600 + 26 * 60 + 47) / 86400.0},
    {{2048, 12, 31, 23, 59, 59}, 54423.0 + 86399.0 / 86400.0},
    {{9999, 12, 31, 23, 59, 59}, kMaxDate},
}};

TEST(OleDate, MakeAndSplitAgreeWithKnownValues)
{
    for (const DateRow& row : kDateRows) {
        const DateTimeParts& p = row.parts;
        SCOPED_TRACE(testing::Message() << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":"
                                        << p.minute << ":" << p.second);
        const std::optional<DATE> made = MakeDate(p.year, p.month, p.day, p.hour, p.minute, p.second);
        ASSERT_TRUE(made.has_value());
        // A time such as 16:26:47 is 59207/86400 of a day, which binary cannot hold exactly, so a
        // few units in the last place are tolerated.
        EXPECT_DOUBLE_EQ(*made, row.value);
        // The split starts from the table's value and not from the one just made, so that errors
        // in the two functions cannot cancel out.
        const std::optional<DateTimeParts> split = SplitDate(row.value);
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(*split, p);
    }
}

TEST(OleDate, RefusesInvalidParts)
{
    // Each row breaks a single limit, so a missing check shows up by itself. 1900 had no 29
    // February because a century year is a leap year only when 400 divides it; 2000, checked
    // below, is one.
    constexpr std::array<DateTimeParts, 12> kInvalid = {{
        {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, -1, 0, 0},
    }};
    for (const DateTimeParts& p : kInvalid) {
        SCOPED_TRACE(testing::Message() << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":"
                                        << p.minute << ":" << p.second);
        EXPECT_FALSE(MakeDate(p.year, p.month, p.day, p.hour, p.minute, p.second).has_value());
    }
    EXPECT_TRUE(MakeDate(2000, 2, 29).has_value());
}

TEST(OleDate, SplitRoundsToTheNearestSecond)
{
    // Noon on 2024-02-04. The offsets of 0.4 and 0.6 seconds fall on either side of the rounding
    // point.
    const DATE noon = 45326.5;
    const double halfSecond = 0.5 / 86400.0;
    EXPECT_EQ(SplitDate(noon + 0.4 / 86400.0), (DateTimeParts{2024, 2, 4, 12, 0, 0}));
    EXPECT_EQ(SplitDate(noon + 0.6 / 86400.0), (DateTimeParts{2024, 2, 4, 12, 0, 1}));
    // Just short of midnight rounds into the next day, both sides of the epoch.
    EXPECT_EQ(SplitDate(45326.0 + 1.0 - halfSecond / 2), (DateTimeParts{2024, 2, 5, 0, 0, 0}));
    // The value is about -2.999997, which is day -2 (1899-12-28) at 23:59:59.75. Rounding carries
    // it to the next midnight, -1, although the number itself lies next to -3.
    EXPECT_EQ(SplitDate(-2.0 - (1.0 - halfSecond / 2)), (DateTimeParts{1899, 12, 29, 0, 0, 0}));
}

TEST(OleDate, SplitRefusesValuesOutsideTheSpan)
{
    EXPECT_FALSE(SplitDate(-657435.0).has_value());  // 0099-12-31
    EXPECT_TRUE(SplitDate(kMinDate).has_value());
    // kMaxDate is the last second of 9999, so one second more would be midnight in the year 10000.
    EXPECT_FALSE(SplitDate(kMaxDate + 1.0 / 86400.0).has_value());
    // NaN compares false with everything, so a test for "too low or too high" alone would let it
    // through.
    EXPECT_FALSE(SplitDate(std::nan("")).has_value());
    EXPECT_FALSE(SundayFirstWeekdayOf(kMaxDate + 1.0).has_value());
}

TEST(OleDate, WholeDaysTruncatesTowardZero)
{
    EXPECT_EQ(WholeDays(*MakeDate(1901, 2, 19)), 416);
    EXPECT_EQ(WholeDays(*MakeDate(1901, 2, 19, 23, 59, 59)), 416);
    // The value is -1.75. Rounding down would give -2, the day before.
    EXPECT_EQ(WholeDays(*MakeDate(1899, 12, 29, 18, 0, 0)), -1);
    EXPECT_EQ(WholeDays(*MakeDate(100, 1, 1)), -657434);
    // Converting NaN to an integer is undefined in C++, so it needs a case of its own. The result
    // 0 is also that of 1899-12-30.
    EXPECT_EQ(WholeDays(std::nan("")), 0);
}

TEST(OleDate, SundayFirstWeekdayCountsFromSunday)
{
    struct Row {
        int year, month, day, weekday;
    };
    constexpr std::array<Row, 6> kRows = {{
        {1899, 12, 30, 7},  // Saturday
        {1899, 12, 24, 1},  // Sunday, before the epoch
        {1901, 2, 19, 3},   // Tuesday
        {2021, 4, 10, 7},   // Saturday
        {2024, 2, 4, 1},    // Sunday
        {100, 1, 1, 6},     // Friday
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.day);
        // The hour of 13 gives every value a fraction. 1899-12-24 becomes about -6.54, which must
        // count as day -6, a Sunday; rounding down would reach Saturday.
        EXPECT_EQ(SundayFirstWeekdayOf(*MakeDate(row.year, row.month, row.day, 13, 0, 0)), row.weekday);
    }
}

TEST(OleDate, EveryDayOfTheSpanRoundTrips)
{
    // Walk every day from 0100-01-01 to 9999-12-31 by its value and check that the parts follow
    // one another and rebuild the same value.
    DateTimeParts previous{100, 1, 1, 0, 0, 0};
    // The walk begins one day after the date that previous starts with, so the first step already
    // has something to follow.
    for (std::int64_t day = -657434 + 1; day <= 2958465; ++day) {
        // Noon lies half a day away from zero on both sides of the epoch. A half is exact in
        // binary, which lets the rebuilt value be compared for equality below.
        const DATE value = static_cast<DATE>(day) + (day < 0 ? -0.5 : 0.5);
        const std::optional<DateTimeParts> parts = SplitDate(value);
        // A fatal check ends the walk at the first bad day, where the loop could otherwise report
        // millions.
        ASSERT_TRUE(parts.has_value()) << day;
        const bool nextDay =
            parts->day == previous.day + 1 && parts->month == previous.month && parts->year == previous.year;
        const bool nextMonth =
            parts->day == 1 && parts->month == previous.month + 1 && parts->year == previous.year;
        const bool nextYear = parts->day == 1 && parts->month == 1 && previous.month == 12 &&
                              previous.day == 31 && parts->year == previous.year + 1;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << day;
        // Without this check, a jump from 27 February to 1 March would pass as a change of month.
        if (!nextDay) {
            // A month only ends after its last day.
            ASSERT_FALSE(MakeDate(previous.year, previous.month, previous.day + 1)) << day;
        }
        ASSERT_EQ(parts->hour, 12) << day;
        ASSERT_EQ(MakeDate(parts->year, parts->month, parts->day, 12, 0, 0), value) << day;
        previous = *parts;
    }
    // Shows that the walk really ended on the last day of the span.
    EXPECT_EQ(previous, (DateTimeParts{9999, 12, 31, 12, 0, 0}));
}

}  // namespace
}  // namespace platform
