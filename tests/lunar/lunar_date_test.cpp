// LunarDate, Gregorian day arithmetic and the month-length and leap-month tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lunar/lunar_date.h"
#include "tests/lunar/test_dates.h"

namespace lunar {
namespace {

// Set and Assign fill all four fields, leap flag included, and Equals compares all four. The copy
// is taken and compared before date is cleared, since both checks need the original values.
TEST(LunarDateTest, ClearSetAssignAndEquals)
{
    LunarDate date;
    date.Set(2023, 2, 1, 1);
    EXPECT_EQ(date.year, 2023);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 1);
    EXPECT_EQ(date.leap, 1);

    LunarDate copy;
    copy.Assign(date);
    EXPECT_TRUE(copy.Equals(date));

    LunarDate regular;
    regular.Set(2023, 2, 1, 0);
    EXPECT_FALSE(regular.Equals(date)) << "the leap flag tells the two months apart";

    // Set stores what it is given, valid or not.
    LunarDate odd;
    odd.Set(65535, 40, 99, 7);
    EXPECT_EQ(odd.month, 40);
    EXPECT_EQ(odd.day, 99);
    EXPECT_EQ(odd.leap, 7);

    // Clear returns a reference to the object it was called on, which the address comparison
    // proves. The zeros it leaves match a value-initialised LunarDate, so either one can stand for
    // "no date".
    LunarDate& cleared = date.Clear();
    EXPECT_EQ(&cleared, &date);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 0);
    EXPECT_EQ(date.leap, 0);
    EXPECT_TRUE(date.Equals(LunarDate{}));
}

// The result is exactly -1, 0 or 1, and the first field that differs decides. For 2024-1-31
// against 2024-2-1 the month settles it as -1, although day 31 is greater than day 1.
TEST(CompareDatesTest, OrdersByYearThenMonthThenDay)
{
    struct Row {
        Ymd first;
        Ymd second;
        int expected;
    };
    // first          second          result
    const Row rows[] = {
        {{2024, 1, 1}, {2024, 1, 1}, 0},
        {{2024, 1, 2}, {2024, 1, 1}, 1},
        {{2024, 1, 31}, {2024, 2, 1}, -1},
        {{2024, 12, 31}, {2025, 1, 1}, -1},
        {{2025, 1, 1}, {2024, 12, 31}, 1},
        {{0, 0, 0}, {1901, 1, 1}, -1},  // a cleared date is earlier than any real one
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{2001, 2, 30}, {2001, 3, 2}, -1},  // numbers, not days: Feb 30 is before Mar 2
        {{65535, 1, 1}, {1, 12, 31}, 1},    // unsigned: no wrap to negative years
    };
    for (const Row& row : rows) {
        // The row's two dates are added to any failure message, because the line number alone is
        // the same for every row.
        SCOPED_TRACE(::testing::PrintToString(row.first) + " vs " + ::testing::PrintToString(row.second));
        EXPECT_EQ(CompareDates(row.first.year, row.first.month, row.first.day, row.second.year,
                               row.second.month, row.second.day),
                  row.expected);
    }
}

// The result is the first date minus the second, so swapping the arguments flips the sign:
// 1901-1-1 to 1901-2-19 is 31 + 18 = 49 days. An overlong day runs on into the next month, so
// 2001-2-30 and 2001-3-2 are 0 days apart here, while CompareDates calls the same pair -1.
TEST(DaysBetweenTest, CountsDaysFromTheSecondDateToTheFirst)
{
    struct Row {
        Ymd first;
        Ymd second;
        std::int32_t expected;
    };
    // first           second          days
    const Row rows[] = {
        {{1901, 2, 19}, {1901, 1, 1}, 49},  // lunar 1901-01-01, the origin of the tables
        {{1901, 1, 1}, {1901, 2, 19}, -49},
        {{2050, 1, 22}, {1901, 2, 19}, 54394},  // lunar 2049-12-29 is the 54,395th day
        {{2024, 3, 1}, {2024, 2, 28}, 2},       // leap year
        {{2023, 3, 1}, {2023, 2, 28}, 1},
        {{2000, 3, 1}, {2000, 2, 28}, 2},  // divisible by 400: leap
        {{1900, 3, 1}, {1900, 2, 28}, 1},  // divisible by 100 only: common
        {{2001, 2, 30}, {2001, 3, 2}, 0},  // the day counts on past the month's end
        {{2024, 1, 1}, {2023, 1, 1}, 365},
        {{2025, 1, 1}, {2024, 1, 1}, 366},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.first) + " - " + ::testing::PrintToString(row.second));
        EXPECT_EQ(DaysBetween(row.first.year, row.first.month, row.first.day, row.second.year,
                              row.second.month, row.second.day),
                  row.expected);
    }
}

TEST(GregorianMonthLengthTest, KnowsEveryMonthAndRefusesOthers)
{
    // Indexed from 0, so month m is at m - 1. Only February differs in a leap year, which is why
    // one table serves both 2023 and 2024 below.
    const std::uint16_t common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::uint16_t month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(GregorianMonthLength(2023, month), common[month - 1]);
        EXPECT_EQ(GregorianMonthLength(2024, month), month == 2 ? 29 : common[month - 1]);
    }
    // Century years are leap only when divisible by 400: 2000 has a February 29, 1900 and 2100 do
    // not. A test of division by 4 alone would fail two of these three.
    EXPECT_EQ(GregorianMonthLength(1900, 2), 28);
    EXPECT_EQ(GregorianMonthLength(2000, 2), 29);
    EXPECT_EQ(GregorianMonthLength(2100, 2), 28);
    // A month outside 1..12 gives length 0 instead of an error, so a caller can use 0 to detect a
    // bad month.
    EXPECT_EQ(GregorianMonthLength(2024, 0), 0);
    EXPECT_EQ(GregorianMonthLength(2024, 13), 0);
}

// The rows can be checked against each other: 2024-3-1 is 31 + 29 = 60 days after Monday 2024-1-1,
// and 60 mod 7 is 4, giving 1 + 4 = 5, Friday. Sunday is 7 and not 0.
TEST(WeekdayOfTest, GivesIsoWeekdays)
{
    struct Row {
        Ymd date;
        std::uint16_t expected;  // 1 Monday .. 7 Sunday
    };
    const Row rows[] = {
        {{2024, 1, 1}, 1},   {{2000, 2, 29}, 2}, {{2021, 12, 26}, 7}, {{1901, 1, 1}, 2}, {{1901, 2, 19}, 2},
        {{2048, 12, 31}, 4}, {{1, 1, 1}, 1},     {{2024, 3, 1}, 5},   {{1900, 3, 1}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.date));
        EXPECT_EQ(WeekdayOf(row.date.year, row.date.month, row.date.day), row.expected);
    }
}

// The two long rows join figures from DaysBetweenTest: 49 days to 1901-2-19 plus 54,394 more to
// 2050-1-22 make 54,443, walked once forwards and once backwards.
TEST(StepDaysTest, CrossesMonthAndYearEnds)
{
    struct Row {
        Ymd start;
        std::int32_t n;
        Ymd expected;
    };
    // start           n     result
    const Row rows[] = {
        {{2024, 2, 28}, 2, {2024, 3, 1}},     {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{2024, 1, 1}, -1, {2023, 12, 31}},   {{2024, 3, 1}, -1, {2024, 2, 29}},
        {{2023, 12, 31}, 1, {2024, 1, 1}},    {{2024, 5, 17}, 0, {2024, 5, 17}},
        {{2001, 2, 30}, 0, {2001, 2, 30}},  // n = 0 does not even tidy an overlong day
        {{2001, 2, 30}, 1, {2001, 3, 1}},   // forward from past the end: the next month
        {{1901, 1, 1}, 54443, {2050, 1, 22}}, {{2050, 1, 22}, -54443, {1901, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.start) + " + " + std::to_string(row.n));
        // StepDays changes year, month and day in place through its arguments, so it works on a
        // copy and the constant row stays intact for the trace and the comparison.
        Ymd date = row.start;
        StepDays(date.year, date.month, date.day, row.n);
        EXPECT_EQ(date, row.expected);
    }
}

TEST(StepOneDayTest, StepsBackFromDayZeroToThePreviousMonthEnd)
{
    // Day 0 is not a real date, yet stepping back from it must land on the last day of the month
    // before, the same February 29 that StepDays reaches from March 1 with n = -1.
    Ymd date{2024, 3, 0};
    StepOneDay(date.year, date.month, date.day, StepDirection::Back);
    EXPECT_EQ(date, (Ymd{2024, 2, 29}));
}

// Three kinds of answer: 1..12 is the month that is repeated, 0 means a year within the tables
// without a leap month, and -1 means a year outside 1901..2049. The type is signed for the sake of
// that -1.
TEST(LunarTablesTest, LeapMonths)
{
    struct Row {
        std::uint16_t year;
        std::int16_t leapMonth;
    };
    const Row rows[] = {
        {1901, 0},  {1902, 0}, {1903, 5}, {1904, 0},  {1906, 4},  {2020, 4}, {2023, 2},
        {2033, 11}, {2047, 5}, {2049, 0}, {1900, -1}, {2050, -1}, {0, -1},   {65535, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.year);
        EXPECT_EQ(LeapMonthOf(row.year), row.leapMonth);
    }
}

// Years with twelve months come to 353 to 355 days in these rows and years with a leap month to
// 384 or 385. A year just outside the span, 1900 or 2050, gives 0.
TEST(LunarTablesTest, YearLengths)
{
    struct Row {
        std::uint16_t year;
        std::uint16_t days;
    };
    const Row rows[] = {
        {1965, 353}, {1925, 385}, {1944, 385}, {2006, 385}, {2020, 384}, {2023, 384},
        {2033, 384}, {2024, 354}, {1901, 354}, {2049, 355}, {1900, 0},   {2050, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.year);
        EXPECT_EQ(LunarYearLength(row.year), row.days);
    }
}

// The year length is defined as the sum of both halves of every month's length; this checks it
// against that definition for every year, and the span's total of 54,395 days.
TEST(LunarTablesTest, YearLengthIsTheSumOfItsMonthsOverTheWholeSpan)
{
    std::int32_t total = 0;
    for (std::uint16_t year = 1901; year <= 2049; ++year) {
        SCOPED_TRACE(year);
        std::uint32_t sum = 0;
        int leapMonths = 0;
        for (std::uint16_t month = 1; month <= 12; ++month) {
            // Both lengths come packed in one number: the low 16 bits hold the regular month, the
            // high 16 bits the leap month of the same number, or 0 if there is none. For 2033
            // month 11, with 30 and 29 days, that is 0x001D001E.
            const std::uint32_t lengths = LunarMonthLength(year, month);
            const std::uint32_t regular = lengths & 0xFFFF;
            const std::uint32_t leap = lengths >> 16;
            EXPECT_TRUE(regular == 29 || regular == 30) << "month " << month;
            EXPECT_TRUE(leap == 0 || leap == 29 || leap == 30) << "month " << month;
            // The leap half must be filled for exactly the month that LeapMonthOf names. In a year
            // without one it returns 0, which equals no month from 1 to 12, so every leap half has
            // to be 0.
            EXPECT_EQ(leap != 0, LeapMonthOf(year) == month) << "month " << month;
            EXPECT_EQ(LunarDaysOfMonth(year, month, 0), regular);
            EXPECT_EQ(LunarDaysOfMonth(year, month, 1), leap);
            leapMonths += leap != 0;
            sum += regular + leap;
        }
        EXPECT_LE(leapMonths, 1);
        EXPECT_EQ(LunarYearLength(year), sum);
        // Both bounds are reached: YearLengths lists 1965 with 353 days and 1925 with 385.
        EXPECT_GE(sum, 353u);
        EXPECT_LE(sum, 385u);
        total += static_cast<std::int32_t>(sum);
    }
    EXPECT_EQ(total, 54395);
}

// Zero marks a missing month in both functions, whether the year or the month is out of range or
// the month simply has no leap twin.
TEST(LunarTablesTest, MonthLengthsOutsideTheTablesAreZero)
{
    EXPECT_EQ(LunarMonthLength(1900, 1), 0u);
    EXPECT_EQ(LunarMonthLength(2050, 1), 0u);
    EXPECT_EQ(LunarMonthLength(2024, 0), 0u);
    EXPECT_EQ(LunarMonthLength(2024, 13), 0u);
    EXPECT_EQ(LunarDaysOfMonth(2033, 11, 1), 29);
    EXPECT_EQ(LunarDaysOfMonth(2033, 10, 1), 0);  // 2033's leap month follows month 11
    EXPECT_EQ(LunarDaysOfMonth(1900, 1, 0), 0);
    EXPECT_EQ(LunarDaysOfMonth(2050, 1, 1), 0);
}

// The four telling rows, month by month as the calendar runs: (month, leap, days).
struct MonthRun {
    std::uint16_t month;
    // 1 marks the leap month, which carries the same number as the regular month right before it:
    // 2020 runs {4, 0, 30} and then {4, 1, 29}.
    std::uint8_t leap;
    std::uint16_t days;
};

struct TellingYear {
    std::uint16_t year;
    Ymd newYear;  // Gregorian date of lunar month 1 day 1
    std::int16_t leapMonth;
    // The order matters: the day-by-day test walks these entries as consecutive stretches of days
    // starting at newYear. There are 13 entries when leapMonth is set and 12 otherwise.
    std::vector<MonthRun> months;
};

// Built on the first call and kept until the program ends, so the reference stays valid and both
// tests below read the same rows.
const std::vector<TellingYear>& TellingYears()
{
    static const std::vector<TellingYear> years = {
        // clang-format off
        {2020, {2020, 1, 25}, 4,
         {{1, 0, 29}, {2, 0, 30}, {3, 0, 30}, {4, 0, 30}, {4, 1, 29}, {5, 0, 30}, {6, 0, 29},
          {7, 0, 29}, {8, 0, 30}, {9, 0, 29}, {10, 0, 30}, {11, 0, 29}, {12, 0, 30}}},
        {2023, {2023, 1, 22}, 2,
         {{1, 0, 29}, {2, 0, 30}, {2, 1, 29}, {3, 0, 29}, {4, 0, 30}, {5, 0, 30}, {6, 0, 29},
          {7, 0, 30}, {8, 0, 30}, {9, 0, 29}, {10, 0, 30}, {11, 0, 29}, {12, 0, 30}}},
        {2024, {2024, 2, 10}, 0,
         {{1, 0, 29}, {2, 0, 30}, {3, 0, 29}, {4, 0, 29}, {5, 0, 30}, {6, 0, 29}, {7, 0, 30},
          {8, 0, 30}, {9, 0, 29}, {10, 0, 30}, {11, 0, 30}, {12, 0, 29}}},
        {2033, {2033, 1, 31}, 11,
         {{1, 0, 29}, {2, 0, 30}, {3, 0, 29}, {4, 0, 29}, {5, 0, 30}, {6, 0, 29}, {7, 0, 30},
          {8, 0, 29}, {9, 0, 30}, {10, 0, 30}, {11, 0, 30}, {11, 1, 29}, {12, 0, 30}}},
        // clang-format on
    };
    return years;
}

TEST(LunarTablesTest, TellingRowsMonthByMonth)
{
    for (const TellingYear& row : TellingYears()) {
        SCOPED_TRACE(row.year);
        EXPECT_EQ(LeapMonthOf(row.year), row.leapMonth);
        std::uint32_t total = 0;
        for (const MonthRun& run : row.months) {
            SCOPED_TRACE("month " + std::to_string(run.month) + (run.leap ? " (leap)" : ""));
            EXPECT_EQ(LunarDaysOfMonth(row.year, run.month, run.leap), run.days);
            total += run.days;
        }
        // The listed months must also add up to the year: 2024 has six months of 30 days and six
        // of 29, which makes 354.
        EXPECT_EQ(LunarYearLength(row.year), total);
    }
}

// The same rows as the conversion sees them: day by day from New Year's Day, every Gregorian day
// lands in the expected month, and each month runs its expected number of days.
TEST(LunarTablesTest, TellingRowsAsConvertedDayByDay)
{
    for (const TellingYear& row : TellingYears()) {
        SCOPED_TRACE(row.year);
        // Set once per year and then carried through all its months. Resetting it inside the month
        // loop would break the link between Gregorian days and lunar days.
        Ymd date = row.newYear;
        for (const MonthRun& run : row.months) {
            for (std::uint16_t day = 1; day <= run.days; ++day) {
                SCOPED_TRACE(::testing::PrintToString(date));
                std::uint16_t year = 0;
                std::uint16_t month = 0;
                std::uint16_t lunarDay = 0;
                // 9 is neither of the expected flags 0 and 1, so a conversion that forgot to write
                // the flag would be caught.
                std::uint8_t leap = 9;
                ASSERT_TRUE(GregorianToLunar(date.year, date.month, date.day, year, month, lunarDay, leap));
                EXPECT_EQ(year, row.year);
                EXPECT_EQ(month, run.month);
                EXPECT_EQ(leap, run.leap);
                EXPECT_EQ(lunarDay, day);
                // Steps only after the checks, which keeps the Gregorian date level with the lunar
                // day counter.
                StepOneDay(date.year, date.month, date.day, StepDirection::Forward);
            }
        }
        // The walk has now passed the last month, so date must be the next lunar New Year's Day.
        // For 2020, 384 days after 2020-1-25 is 2021-2-12, expected as lunar 2021-1-1 with no leap
        // flag.
        std::uint16_t year = 0;
        std::uint16_t month = 0;
        std::uint16_t day = 0;
        std::uint8_t leap = 9;
        ASSERT_TRUE(GregorianToLunar(date.year, date.month, date.day, year, month, day, leap));
        EXPECT_EQ(year, row.year + 1);
        EXPECT_EQ(month, 1);
        EXPECT_EQ(day, 1);
        EXPECT_EQ(leap, 0);
    }
}

}  // namespace
}  // namespace lunar
