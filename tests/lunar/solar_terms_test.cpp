/*
 * Checks the table of solar-term moments and the lookups by date, by term number and by name. The
 * table is one flat array with 24 entries for each year from 1880 to 2079, and EntryOf turns a
 * year and a term number into an index. The 2021 moments and names in k2021 serve as the reference
 * for the table and for both ways of reading a name. The tests then cover order and spacing, a
 * walk over every day of the span, and the answers given for input outside it.
 */
#include "lunar/solar_terms.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "lunar/lunar_date.h"
#include "platform/gbk_text.h"
#include "platform/ole_date.h"

namespace lunar {
namespace {

struct TermMoment {
    int month, day, hour, minute, second;
};

// The stored moments of 2021, term 1 first, with their names: the table must hold them exactly.
struct NamedMoment {
    const char* name;
    TermMoment moment;
};
// Position n holds term n + 1, matching the order of the table and of SolarTermNames.
constexpr std::array<NamedMoment, 24> k2021 = {{
    {"小寒", {1, 5, 11, 23, 10}},   {"大寒", {1, 20, 4, 39, 36}},   {"立春", {2, 3, 22, 58, 32}},
    {"雨水", {2, 18, 18, 43, 43}},  {"惊蛰", {3, 5, 16, 53, 25}},   {"春分", {3, 20, 17, 37, 13}},
    {"清明", {4, 4, 21, 34, 50}},   {"谷雨", {4, 20, 4, 33, 8}},    {"立夏", {5, 5, 14, 46, 54}},
    {"小满", {5, 21, 3, 36, 51}},   {"芒种", {6, 5, 18, 51, 50}},   {"夏至", {6, 21, 11, 31, 53}},
    {"小暑", {7, 7, 5, 5, 12}},     {"大暑", {7, 22, 22, 26, 9}},   {"立秋", {8, 7, 14, 53, 42}},
    {"处暑", {8, 23, 5, 34, 42}},   {"白露", {9, 7, 17, 52, 40}},   {"秋分", {9, 23, 3, 20, 49}},
    {"寒露", {10, 8, 9, 38, 45}},   {"霜降", {10, 23, 12, 50, 53}}, {"立冬", {11, 7, 12, 58, 29}},
    {"小雪", {11, 22, 10, 33, 27}}, {"大雪", {12, 7, 5, 56, 47}},   {"冬至", {12, 21, 23, 59, 1}},
}};

// Term 3 of 2021 is entry 141 * 24 + 2 = 3386. The year must be in 1880..2079 and the term in
// 1..24; nothing is checked here, and a negative difference would become a huge index through the
// cast.
const SolarTermEntry& EntryOf(int year, int term)
{
    return SolarTermTable[static_cast<std::size_t>(year - 1880) * 24 + static_cast<std::size_t>(term - 1)];
}

const NamedMoment& Named2021(int term)
{
    return k2021[static_cast<std::size_t>(term - 1)];
}

void ExpectEntry(const SolarTermEntry& entry, TermMoment expected)
{
    EXPECT_EQ(entry.month, expected.month);
    EXPECT_EQ(entry.day, expected.day);
    EXPECT_EQ(entry.hour, expected.hour);
    EXPECT_EQ(entry.minute, expected.minute);
    EXPECT_EQ(entry.second, expected.second);
}

TEST(SolarTermTable, HoldsTheReferenceMoments)
{
    for (int term = 1; term <= 24; ++term) {
        SCOPED_TRACE(Named2021(term).name);
        ExpectEntry(EntryOf(2021, term), Named2021(term).moment);
    }
    ExpectEntry(EntryOf(2024, 3), {2, 4, 16, 26, 47});
    // The first and last entries, term 1 of 1880 and term 24 of 2079, pin both ends of the table,
    // so a shifted or shortened table shows up here.
    ExpectEntry(SolarTermTable.front(), {1, 6, 5, 41, 45});
    ExpectEntry(SolarTermTable.back(), {12, 22, 1, 43, 12});
}

TEST(SolarTermTable, EveryYearRunsInCalendarOrderTwoTermsAMonth)
{
    // Only a placeholder: the first entry has no predecessor, so the spacing check is skipped for
    // it.
    platform::DATE previous = 0.0;
    for (int year = 1880; year <= 2079; ++year) {
        SCOPED_TRACE(year);
        for (int term = 1; term <= 24; ++term) {
            SCOPED_TRACE(term);
            const SolarTermEntry& entry = EntryOf(year, term);
            // Two terms share each month: terms 1 and 2 give 1, terms 3 and 4 give 2, terms 23 and
            // 24 give 12.
            ASSERT_EQ(entry.month, (term + 1) / 2);
            const std::optional<platform::DATE> moment =
                platform::MakeDate(year, entry.month, entry.day, entry.hour, entry.minute, entry.second);
            // Must stop the test on failure, because the optional is dereferenced right below.
            ASSERT_TRUE(moment.has_value());
            if (year > 1880 || term > 1) {
                // Consecutive terms, across the new year too, lie 13..17 days apart.
                EXPECT_GE(*moment - previous, 13.0);
                EXPECT_LE(*moment - previous, 17.0);
            }
            // Kept across the year loop, so the gap from December's last term to January's first
            // is measured as well. A DATE counts days with the time as a fraction, so the
            // difference is directly in days.
            previous = *moment;
        }
        EXPECT_GE(EntryOf(year, 1).day, 4);
        EXPECT_LE(EntryOf(year, 1).day, 7);
        EXPECT_GE(EntryOf(year, 24).day, 20);
        EXPECT_LE(EntryOf(year, 24).day, 23);
    }
}

// 0 means that no term falls on the date. Years outside the table, months 0 and 13 and day 0 give
// the same 0, so callers cannot tell bad input from an ordinary day.
TEST(SolarTermOf, FindsTheTermOfADate)
{
    struct Row {
        std::uint16_t year, month, day, term;
    };
    constexpr std::array<Row, 14> kRows = {{
        // clang-format off
        {2021, 2, 3, 3},   {2021, 2, 4, 0},    {2021, 12, 21, 24}, {2024, 2, 4, 3},
        {1880, 1, 6, 1},   {2079, 12, 22, 24}, {1879, 12, 22, 0},  {2080, 1, 6, 0},
        {2021, 1, 5, 1},   {2021, 0, 5, 0},    {2021, 13, 1, 0},   {2021, 2, 0, 0},
        {2021, 1, 1, 0},   {2021, 12, 31, 0},
        // clang-format on
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.day);
        EXPECT_EQ(SolarTermOf(row.year, row.month, row.day), row.term);
    }
}

TEST(SolarTermOf, AgreesWithTheTableOnEveryDayOfTheSpan)
{
    // Every term is found on its own date and on no other day.
    int termDays = 0;
    std::uint16_t year = 1880, month = 1, day = 1;
    while (year <= 2079) {
        const std::uint16_t term = SolarTermOf(year, month, day);
        // The check comes before EntryOf, since term 0 is no valid index.
        if (term != 0) {
            ++termDays;
            const SolarTermEntry& entry = EntryOf(year, term);
            ASSERT_EQ(entry.month, month) << year << "-" << month << "-" << day;
            ASSERT_EQ(entry.day, day) << year << "-" << month << "-" << day;
        }
        StepOneDay(year, month, day, StepDirection::Forward);
    }
    // The loop shows that each hit is right; the count shows that none is missing. Each day yields
    // at most one term, so 4800 correct hits cover all 200 * 24 entries.
    EXPECT_EQ(termDays, 200 * 24);
}

TEST(SolarTermTime, GivesTheStoredMoment)
{
    struct Row {
        std::uint16_t year, term;
        platform::DateTimeParts expected;
    };
    // The answer for a year or term outside the table is January 1 of year 100, the earliest OLE
    // date, whose numeric value -657434 is checked after the loop.
    const platform::DateTimeParts noMoment{100, 1, 1, 0, 0, 0};
    const std::array<Row, 7> kRows = {{
        {2024, 3, {2024, 2, 4, 16, 26, 47}},
        {2021, 24, {2021, 12, 21, 23, 59, 1}},
        {1880, 1, {1880, 1, 6, 5, 41, 45}},
        {2080, 1, noMoment},
        {1879, 24, noMoment},
        {2021, 0, noMoment},
        {2021, 25, noMoment},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.year << " term " << row.term);
        EXPECT_EQ(platform::SplitDate(SolarTermTime(row.year, row.term)), row.expected);
    }
    EXPECT_EQ(SolarTermTime(2080, 1), -657434.0);
}

TEST(SolarTermName, WritesTheNameAndTouchesNothingElse)
{
    for (int term = 1; term <= 24; ++term) {
        SCOPED_TRACE(term);
        char buffer[8];
        std::memset(buffer, 'X', sizeof buffer);
        SolarTermName(term, buffer);
        EXPECT_EQ(platform::GbkToUtf8(buffer), Named2021(term).name);
        // A name is two characters of two bytes, so the terminator is byte 4 and byte 5 must keep
        // its filler.
        EXPECT_EQ(buffer[4], '\0');
        EXPECT_EQ(buffer[5], 'X');
    }
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int literal. It would expose a lookup that computes term - 1 before checking the range.
    for (const int outside : {0, 25, -1, -2147483647 - 1}) {
        SCOPED_TRACE(outside);
        char buffer[4] = {'A', 'B', 'C', 'D'};
        SolarTermName(outside, buffer);
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[1], 'B');
    }
}

TEST(SolarTermNames, EveryEntryDecodesToItsName)
{
    for (std::size_t n = 0; n < SolarTermNames.size(); ++n) {
        SCOPED_TRACE(n + 1);
        // The stored names are four bytes long, with no terminator counted; SolarTermName adds
        // that when it writes to a buffer.
        EXPECT_EQ(SolarTermNames[n].size(), 4u);
        EXPECT_EQ(platform::GbkToUtf8(SolarTermNames[n]), k2021[n].name);
    }
}

}  // namespace
}  // namespace lunar
