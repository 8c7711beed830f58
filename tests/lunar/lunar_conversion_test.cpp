// Conversion between Gregorian and lunar dates: the span's ends, leap months, New Years, the
// ways LunarToGregorian fails, a walk over every day of the span, and a comparison with the
// conversions by their definition on every input.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lunar/lunar_date.h"
#include "tests/lunar/test_dates.h"

namespace lunar {
namespace {

// Written into outputs before a call, to see whether the call wrote them.
constexpr Lunar kUntouchedLunar{7777, 77, 77, 77};
constexpr Ymd kUntouchedGregorian{7777, 77, 77};

std::int32_t OffsetOf(Ymd date)
{
    return DaysBetween(date.year, date.month, date.day, 1901, 1, 1);
}

TEST(GregorianToLunarTest, ConvertsOrRefusesLeavingOutputsUntouched)
{
    struct Row {
        Ymd gregorian;
        bool converts;
        Lunar lunar;  // when it converts
    };
    // Gregorian        converts  lunar
    const Row rows[] = {
        {{1901, 2, 19}, true, {1901, 1, 1, 0}},  // first day of the tables
        {{1901, 2, 18}, false, {}},
        {{1900, 12, 31}, false, {}},
        {{1901, 1, 60}, false, {}},                 // counts as 03-01, but compares before 02-19
        {{2048, 12, 31}, true, {2048, 11, 27, 0}},  // last day of the span
        {{2049, 1, 1}, false, {}},
        {{2024, 2, 10}, true, {2024, 1, 1, 0}},
        {{2024, 2, 9}, true, {2023, 12, 30, 0}},
        {{2023, 3, 22}, true, {2023, 2, 1, 1}},  // first day of a leap month
        {{2023, 3, 21}, true, {2023, 2, 30, 0}},
        {{2023, 4, 19}, true, {2023, 2, 29, 1}},  // last day of it
        {{2023, 4, 20}, true, {2023, 3, 1, 0}},
        {{2033, 12, 22}, true, {2033, 11, 1, 1}},  // a leap month after month 11
        {{2024, 0, 1}, false, {}},
        {{2024, 13, 1}, false, {}},
        {{65535, 1, 1}, false, {}},
        // A day number past its month counts on; up to the tables' last day it converts...
        {{2048, 12, 418}, true, {2049, 12, 29, 0}},  // Gregorian 2050-01-22
        // ...and beyond it there is no lunar date to give.
        {{2048, 12, 419}, false, {}},
        {{2048, 12, 65535}, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.gregorian));
        Lunar out = kUntouchedLunar;
        const bool converts = GregorianToLunar(row.gregorian.year, row.gregorian.month, row.gregorian.day,
                                               out.year, out.month, out.day, out.leap);
        EXPECT_EQ(converts, row.converts);
        EXPECT_EQ(out, row.converts ? row.lunar : kUntouchedLunar);
    }
}

TEST(GregorianToLunarTest, DayPastTheMonthEndConvertsLikeTheDayItCountsTo)
{
    Lunar overlong{};
    Lunar real{};
    ASSERT_TRUE(GregorianToLunar(2001, 2, 30, overlong.year, overlong.month, overlong.day, overlong.leap));
    ASSERT_TRUE(GregorianToLunar(2001, 3, 2, real.year, real.month, real.day, real.leap));
    EXPECT_EQ(overlong, real);
}

// Lunar New Year's Days and the day before each: month 12's last day of the year before. Checked
// through OffsetToLunar, since 2049 lies outside GregorianToLunar's span.
TEST(OffsetToLunarTest, NewYearsDays)
{
    const Ymd newYears[] = {
        {1901, 2, 19}, {1950, 2, 17}, {2000, 2, 5},  {2020, 1, 25}, {2023, 1, 22},
        {2024, 2, 10}, {2033, 1, 31}, {2048, 2, 14}, {2049, 2, 2},
    };
    for (const Ymd& date : newYears) {
        SCOPED_TRACE(::testing::PrintToString(date));
        Lunar out{};
        out.leap = OffsetToLunar(out.year, out.month, out.day, OffsetOf(date));
        EXPECT_EQ(out, (Lunar{date.year, 1, 1, 0}));
        if (date.year == 1901) {
            continue;  // the tables start here
        }
        Lunar eve{};
        eve.leap = OffsetToLunar(eve.year, eve.month, eve.day, OffsetOf(date) - 1);
        const auto lastYear = static_cast<std::uint16_t>(date.year - 1);
        EXPECT_EQ(eve, (Lunar{lastYear, 12, LunarDaysOfMonth(lastYear, 12, 0), 0}));
    }
}

TEST(OffsetToLunarTest, LastDayOfTheTables)
{
    // 54,395 days from lunar 1901-01-01 through lunar 2049-12-29, Gregorian 2050-01-22.
    const std::int32_t last = OffsetOf({2050, 1, 22});
    EXPECT_EQ(last - OffsetOf({1901, 2, 19}) + 1, 54395);
    Lunar out{};
    out.leap = OffsetToLunar(out.year, out.month, out.day, last);
    EXPECT_EQ(out, (Lunar{2049, 12, 29, 0}));

    // Past the tables there is no real date, but the walk ends in lunar 2049's last month
    // instead of running off the tables.
    Lunar beyond{};
    beyond.leap = OffsetToLunar(beyond.year, beyond.month, beyond.day, last + 1);
    EXPECT_EQ(beyond.year, 2049);
    EXPECT_EQ(beyond.month, 12);
    EXPECT_EQ(beyond.day, 30);
    beyond.leap = OffsetToLunar(beyond.year, beyond.month, beyond.day, INT32_MAX);
    EXPECT_EQ(beyond.year, 2049);
    EXPECT_EQ(beyond.month, 12);
}

TEST(LunarToGregorianTest, ConvertsDatesOfTheSpan)
{
    struct Row {
        Lunar lunar;
        Ymd gregorian;
    };
    // lunar                Gregorian
    const Row rows[] = {
        {{2023, 2, 1, 1}, {2023, 3, 22}},
        {{2023, 2, 1, 0}, {2023, 2, 20}},
        {{2023, 2, 29, 1}, {2023, 4, 19}},
        {{2024, 2, 1, 1}, {2024, 3, 10}},     // 2024 has no leap month: the flag is cleared
        {{2023, 3, 1, 1}, {2023, 4, 20}},     // nor is month 3 2023's leap month
        {{1901, 2, 19, 0}, {1901, 4, 7}},     // first date the search reaches
        {{2048, 11, 27, 0}, {2048, 12, 31}},  // last one
        {{2033, 11, 1, 1}, {2033, 12, 22}},
        {{2033, 11, 1, 0}, {2033, 11, 22}},
        {{2024, 1, 1, 0}, {2024, 2, 10}},
        {{2023, 12, 30, 0}, {2024, 2, 9}},
        {{2020, 4, 29, 1}, {2020, 6, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.lunar));
        Ymd out = kUntouchedGregorian;
        EXPECT_TRUE(LunarToGregorian(row.lunar.year, row.lunar.month, row.lunar.day, row.lunar.leap, out.year,
                                     out.month, out.day));
        EXPECT_EQ(out, row.gregorian);
    }
}

// The three ways the search fails, each with what the outputs hold afterwards.
TEST(LunarToGregorianTest, FailsInThreeWays)
{
    struct Row {
        const char* why;
        Lunar lunar;
        Ymd outputs;
    };
    const Row rows[] = {
        // (a) outside the tables: nothing written.
        {"year before the tables", {1900, 12, 1, 0}, kUntouchedGregorian},
        {"year after the tables", {2050, 1, 1, 0}, kUntouchedGregorian},
        {"month 0", {2024, 0, 1, 0}, kUntouchedGregorian},
        {"month 13", {2024, 13, 1, 0}, kUntouchedGregorian},
        // (b) a guess that GregorianToLunar refuses: the outputs hold it.
        {"first guess before 1901-02-19", {1901, 1, 1, 0}, {1901, 1, 1}},
        {"first guess before 1901-02-19", {1901, 2, 18, 0}, {1901, 2, 18}},
        {"first guess in 2049", {2049, 1, 1, 0}, {2049, 1, 1}},
        {"search reaches 2049-01-01", {2048, 11, 28, 0}, {2049, 1, 1}},
        {"search reaches 2049-01-01", {2048, 12, 29, 0}, {2049, 1, 1}},
        // (c) a day the month does not have: the search swings across the gap between the
        // month's last day and the next month's first until 100 attempts are spent.
        // Lunar 2024-01-29 is 03-09 and 2024-02-01 is 03-10. From the guess 01-30, attempts 1..40
        // walk forward to 03-10, then odd attempts step back to 03-09 and even ones forward
        // again, so the 100th leaves 03-10.
        {"day 30 of a 29-day month", {2024, 1, 30, 0}, {2024, 3, 10}},
        // From 01-31 the walk reaches 03-10 on attempt 39; even attempts end on 03-09.
        {"day 31", {2024, 1, 31, 0}, {2024, 3, 9}},
        // Lunar 2024-01-01 is 02-10, the day before is lunar 2023-12-30. From "01-00" (counting
        // as 2023-12-31) the walk reaches 02-10 on attempt 41; even attempts end on 02-09.
        {"day 0", {2024, 1, 0, 0}, {2024, 2, 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.why) + ": " + ::testing::PrintToString(row.lunar));
        Ymd out = kUntouchedGregorian;
        EXPECT_FALSE(LunarToGregorian(row.lunar.year, row.lunar.month, row.lunar.day, row.lunar.leap,
                                      out.year, out.month, out.day));
        EXPECT_EQ(out, row.outputs);
    }
}

// A day of a 29-day leap month that does not exist fails like a regular month's, at the gap after
// the leap month. Lunar 2023-02-30 of the regular month is 03-21: the walk from the guess 02-30
// (03-02) reaches it on attempt 19, attempt 20 jumps 31 days on to 04-21 (lunar 3-2), and from
// attempt 23 on the search swings between 04-20 (lunar 3-1) and 04-19 (leap 2-29, the leap
// month's last day), where the 100th attempt leaves it.
TEST(LunarToGregorianTest, MissingDayOfALeapMonthFailsAtTheGap)
{
    Ymd out = kUntouchedGregorian;
    EXPECT_FALSE(LunarToGregorian(2023, 2, 30, 1, out.year, out.month, out.day));
    EXPECT_EQ(out, (Ymd{2023, 4, 19}));
    Lunar last{};
    ASSERT_TRUE(GregorianToLunar(out.year, out.month, out.day, last.year, last.month, last.day, last.leap));
    EXPECT_EQ(last, (Lunar{2023, 2, 29, 1}));
}

// The lunar date that follows a given one, from the month lengths.
Lunar NextLunarDay(Lunar date)
{
    if (date.day < LunarDaysOfMonth(date.year, date.month, date.leap)) {
        return {date.year, date.month, static_cast<std::uint16_t>(date.day + 1), date.leap};
    }
    if (date.leap == 0 && LeapMonthOf(date.year) == date.month) {
        return {date.year, date.month, 1, 1};
    }
    if (date.month < 12) {
        return {date.year, static_cast<std::uint16_t>(date.month + 1), 1, 0};
    }
    return {static_cast<std::uint16_t>(date.year + 1), 1, 1, 0};
}

// Every Gregorian day of the span: consecutive days give consecutive lunar dates and weekdays,
// and from 1901-04-07 on each converts back to itself.
TEST(ConversionWalkTest, EveryDayOfTheSpan)
{
    Ymd date{1901, 2, 19};
    Lunar previous{};
    ASSERT_TRUE(GregorianToLunar(date.year, date.month, date.day, previous.year, previous.month, previous.day,
                                 previous.leap));
    std::uint16_t previousWeekday = WeekdayOf(date.year, date.month, date.day);
    int days = 1;
    int failures = 0;
    while (!(date == Ymd{2048, 12, 31}) && failures < 10) {
        StepOneDay(date.year, date.month, date.day, StepDirection::Forward);
        ++days;
        Lunar lunar{};
        if (!GregorianToLunar(date.year, date.month, date.day, lunar.year, lunar.month, lunar.day,
                              lunar.leap)) {
            ADD_FAILURE() << "refused " << ::testing::PrintToString(date);
            ++failures;
            continue;
        }
        if (!(lunar == NextLunarDay(previous))) {
            ADD_FAILURE() << ::testing::PrintToString(date) << " gives " << ::testing::PrintToString(lunar)
                          << " after " << ::testing::PrintToString(previous);
            ++failures;
        }
        const std::uint16_t weekday = WeekdayOf(date.year, date.month, date.day);
        if (weekday != previousWeekday % 7 + 1) {
            ADD_FAILURE() << ::testing::PrintToString(date) << " has weekday " << weekday << " after "
                          << previousWeekday;
            ++failures;
        }
        if (CompareDates(date.year, date.month, date.day, 1901, 4, 7) >= 0) {
            Ymd back = kUntouchedGregorian;
            if (!LunarToGregorian(lunar.year, lunar.month, lunar.day, lunar.leap, back.year, back.month,
                                  back.day) ||
                !(back == date)) {
                ADD_FAILURE() << ::testing::PrintToString(date) << " -> " << ::testing::PrintToString(lunar)
                              << " -> " << ::testing::PrintToString(back);
                ++failures;
            }
        }
        previous = lunar;
        previousWeekday = weekday;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(days, 54008);  // 1901-02-19 .. 2048-12-31
    EXPECT_EQ(previous, (Lunar{2048, 11, 27, 0}));
}

// The reference the conversions must match on every input: lunar dates by walking the year and
// month lengths from lunar 1901-01-01, and LunarToGregorian as a search over Gregorian days that
// tests each guess with GregorianToLunar. What a failure leaves in the outputs is defined by this
// search. Its GregorianToLunar takes each day's lunar date from one walk over the span, made
// once, so that the hundred-step searches of the dates that do not exist stay fast.
namespace reference {

std::uint8_t OffsetToLunar(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::int32_t offset)
{
    std::int32_t n = offset - 49;  // days after lunar 1901-01-01
    std::uint16_t lunarYear = 1901;
    while (lunarYear < 2049 && n >= LunarYearLength(lunarYear)) {
        n -= LunarYearLength(lunarYear);
        ++lunarYear;
    }
    const int leapMonth = LeapMonthOf(lunarYear);
    for (std::uint16_t lunarMonth = 1;; ++lunarMonth) {
        const std::uint32_t lengths = LunarMonthLength(lunarYear, lunarMonth);
        const auto regularDays = static_cast<std::int32_t>(lengths & 0xFFFF);
        if (n < regularDays || (lunarMonth == 12 && leapMonth != 12)) {
            year = lunarYear;
            month = lunarMonth;
            day = static_cast<std::uint16_t>(1 + n);
            return 0;
        }
        n -= regularDays;
        if (lunarMonth == leapMonth) {
            const auto leapDays = static_cast<std::int32_t>(lengths >> 16);
            if (n < leapDays || lunarMonth == 12) {
                year = lunarYear;
                month = lunarMonth;
                day = static_cast<std::uint16_t>(1 + n);
                return 1;
            }
            n -= leapDays;
        }
    }
}

// Offsets of Gregorian 1901-02-19 and of the day after lunar 2049-12-29.
constexpr std::int32_t kFirstOffset = 49;
constexpr std::int32_t kEndOffset = 49 + 54395;

// The lunar date of every day offset in kFirstOffset..kEndOffset - 1, by the walk above.
const std::vector<Lunar>& LunarDays()
{
    static const std::vector<Lunar> days = [] {
        std::vector<Lunar> lunarDays;
        for (std::int32_t offset = kFirstOffset; offset < kEndOffset; ++offset) {
            Lunar date{};
            date.leap = OffsetToLunar(date.year, date.month, date.day, offset);
            lunarDays.push_back(date);
        }
        return lunarDays;
    }();
    return days;
}

bool GregorianToLunar(std::uint16_t gy, std::uint16_t gm, std::uint16_t gd, std::uint16_t& ly,
                      std::uint16_t& lm, std::uint16_t& ld, std::uint8_t& leap)
{
    if (gm < 1 || gm > 12 || gy > 2048 || CompareDates(gy, gm, gd, 1901, 2, 19) < 0) {
        return false;
    }
    const std::int32_t offset = DaysBetween(gy, gm, gd, 1901, 1, 1);
    if (offset >= kEndOffset) {
        return false;
    }
    const Lunar& date = LunarDays()[static_cast<std::size_t>(offset - kFirstOffset)];
    ly = date.year;
    lm = date.month;
    ld = date.day;
    leap = date.leap;
    return true;
}

bool LunarToGregorian(std::uint16_t ly, std::uint16_t lm, std::uint16_t ld, std::uint8_t leap,
                      std::uint16_t& gy, std::uint16_t& gm, std::uint16_t& gd)
{
    if (ly < 1901 || ly > 2049 || lm < 1 || lm > 12) {
        return false;
    }
    if (leap != 0 && LeapMonthOf(ly) != lm) {
        leap = 0;
    }
    gy = ly;
    gm = lm;
    gd = ld;
    Lunar found{};
    if (!GregorianToLunar(gy, gm, gd, found.year, found.month, found.day, found.leap)) {
        return false;
    }
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const int order = CompareDates(found.year, found.month, found.day, ly, lm, ld);
        if (order == 0) {
            if (found.leap == leap) {
                return true;
            }
            StepDays(gy, gm, gd, found.leap != 0 ? -31 : 31);
        } else {
            StepOneDay(gy, gm, gd, order > 0 ? StepDirection::Back : StepDirection::Forward);
        }
        if (!GregorianToLunar(gy, gm, gd, found.year, found.month, found.day, found.leap)) {
            return false;
        }
    }
    return false;
}

}  // namespace reference

// Collects the inputs on which a conversion and the reference differ; reports the first few.
class Mismatches {
public:
    void Add(const std::string& what)
    {
        if (++m_count <= 10) {
            ADD_FAILURE() << what;
        }
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// Day offsets from well before the tables to well after them and up to the largest: a day past
// the tables stays in lunar 2049's last month, one before them in lunar 1901's first.
TEST(ConversionReferenceTest, OffsetToLunarMatchesTheWalk)
{
    Mismatches mismatches;
    const auto compare = [&mismatches](std::int32_t offset) {
        Lunar got = kUntouchedLunar;
        Lunar want = kUntouchedLunar;
        got.leap = OffsetToLunar(got.year, got.month, got.day, offset);
        want.leap = reference::OffsetToLunar(want.year, want.month, want.day, offset);
        if (!(got == want)) {
            mismatches.Add("offset " + std::to_string(offset) + ": " + ::testing::PrintToString(got) +
                           ", reference " + ::testing::PrintToString(want));
        }
    };
    for (std::int32_t offset = -70000; offset <= 130000; ++offset) {
        compare(offset);
    }
    for (std::int32_t offset = INT32_MAX - 1000; offset < INT32_MAX; ++offset) {
        compare(offset);
    }
    compare(INT32_MAX);
    EXPECT_EQ(mismatches.Count(), 0);
}

// Compares one Gregorian input: the result and the four outputs, which start from a sentinel so
// that writing them on a refusal shows.
void CompareGregorianToLunar(Ymd date, Mismatches& mismatches)
{
    Lunar got = kUntouchedLunar;
    Lunar want = kUntouchedLunar;
    const bool gotConverted =
        GregorianToLunar(date.year, date.month, date.day, got.year, got.month, got.day, got.leap);
    const bool wantConverted = reference::GregorianToLunar(date.year, date.month, date.day, want.year,
                                                           want.month, want.day, want.leap);
    if (gotConverted != wantConverted || !(got == want)) {
        mismatches.Add(::testing::PrintToString(date) + ": " + std::to_string(gotConverted) + " " +
                       ::testing::PrintToString(got) + ", reference " + std::to_string(wantConverted) + " " +
                       ::testing::PrintToString(want));
    }
}

// Every day of the Gregorian years 1899..2051, each month 0..13 with the days 0..32, so the span,
// its margins, the months that are refused and the days past a month's end; then every day
// number of the months at the span's ends and at the edges of the year numbers.
TEST(ConversionReferenceTest, GregorianToLunarMatchesTheReferenceOnEveryInput)
{
    Mismatches mismatches;
    for (std::uint16_t year = 1899; year <= 2051; ++year) {
        for (std::uint16_t month = 0; month <= 13; ++month) {
            for (std::uint16_t day = 0; day <= 32; ++day) {
                CompareGregorianToLunar({year, month, day}, mismatches);
            }
        }
    }
    const Ymd months[] = {{1901, 1, 0}, {1901, 2, 0}, {2048, 1, 0}, {2048, 12, 0}, {0, 1, 0}, {65535, 12, 0}};
    for (const Ymd& month : months) {
        for (std::uint32_t day = 0; day <= 65535; ++day) {
            CompareGregorianToLunar({month.year, month.month, static_cast<std::uint16_t>(day)}, mismatches);
        }
    }
    EXPECT_EQ(mismatches.Count(), 0);
}

// Compares one lunar input: the result and the three outputs, started from a sentinel, so that
// both what a failure leaves there and whether it writes at all must match.
void CompareLunarToGregorian(Lunar date, Mismatches& mismatches)
{
    Ymd got = kUntouchedGregorian;
    Ymd want = kUntouchedGregorian;
    const bool gotConverted =
        LunarToGregorian(date.year, date.month, date.day, date.leap, got.year, got.month, got.day);
    const bool wantConverted = reference::LunarToGregorian(date.year, date.month, date.day, date.leap,
                                                           want.year, want.month, want.day);
    if (gotConverted != wantConverted || !(got == want)) {
        mismatches.Add(::testing::PrintToString(date) + " leap=" + std::to_string(date.leap) + ": " +
                       std::to_string(gotConverted) + " " + ::testing::PrintToString(got) + ", reference " +
                       std::to_string(wantConverted) + " " + ::testing::PrintToString(want));
    }
}

// Every lunar year 1899..2051, month 0..13, day 0..32 and leap flag 0..2 (2 stays set on the
// year's leap month, where it never matches, and is cleared on any other month, as 1 is); then
// day numbers far past any month's end.
TEST(ConversionReferenceTest, LunarToGregorianMatchesTheReferenceOnEveryInput)
{
    Mismatches mismatches;
    for (std::uint16_t year = 1899; year <= 2051; ++year) {
        for (std::uint16_t month = 0; month <= 13; ++month) {
            for (std::uint16_t day = 0; day <= 32; ++day) {
                for (std::uint8_t leap = 0; leap <= 2; ++leap) {
                    CompareLunarToGregorian({year, month, day, leap}, mismatches);
                }
            }
        }
    }
    for (std::uint16_t year = 1901; year <= 2049; ++year) {
        for (std::uint16_t month = 1; month <= 12; ++month) {
            for (const std::uint16_t day : {std::uint16_t{40}, std::uint16_t{400}, std::uint16_t{65535}}) {
                CompareLunarToGregorian({year, month, day, 0}, mismatches);
            }
        }
    }
    EXPECT_EQ(mismatches.Count(), 0);
}

}  // namespace
}  // namespace lunar
