#include "lunar/calendar_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>

#include "lunar/lunar_date.h"
#include "lunar/lunar_names.h"
#include "lunar/solar_terms.h"
#include "platform/gbk_text.h"
#include "platform/ole_date.h"

namespace lunar {
namespace {

using platform::GbkToUtf8;
using platform::Utf8ToGbk;

std::string Format(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::string_view format)
{
    std::string result = "older text";
    FormatCalendarText(year, month, day, Utf8ToGbk(format), result);
    return GbkToUtf8(result);
}

std::string FormatDefault(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    std::string result = "older text";
    FormatCalendarText(year, month, day, DefaultCalendarFormat, result);
    return GbkToUtf8(result);
}

TEST(FormatCalendarText, DefaultFormatAtTheYearBoundaries)
{
    struct Row {
        std::uint16_t year, month, day;
        const char* expected;
    };
    // The cycle year follows 立春, the lunar month and day the lunar new year; both ends of the
    // conversion span; the leap month of 2023. Outside the span the four lunar codes are empty.
    constexpr std::array<Row, 9> kRows = {{
        {2024, 2, 10, "甲辰年(龙)正月初一 2024-2-10"},
        {2023, 1, 22, "壬寅年(虎)正月初一 2023-1-22"},
        {2024, 2, 9, "甲辰年(龙)腊月三十 2024-2-9"},
        {2023, 3, 22, "癸卯年(兔)闰二月初一 2023-3-22"},
        {2048, 12, 31, "戊辰年(龙)冬月廿七 2048-12-31"},
        {1901, 2, 19, "辛丑年(牛)正月初一 1901-2-19"},
        {1901, 2, 18, "年() 1901-2-18"},
        {2049, 1, 1, "年() 2049-1-1"},
        {100, 1, 1, "年() 100-1-1"},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(FormatDefault(row.year, row.month, row.day), row.expected);
    }
}

TEST(FormatCalendarText, CodesAndFormats)
{
    struct Row {
        std::uint16_t year, month, day;
        const char* format;
        const char* expected;
    };
    constexpr std::array<Row, 13> kRows = {{
        {2024, 2, 4, "%Y", "甲辰"},  // 立春 day: the new year holds all day
        {2024, 2, 3, "%Y", "癸卯"},
        {2024, 1, 1, "%Y", "癸卯"},      // before 小寒: the previous year's 冬至 has begun
        {2024, 1, 6, "%Y%S", "癸卯兔"},  // 小寒 and 大寒 still belong to the old year
        {2024, 5, 1, "%Y(%S)-%y", "甲辰(龙)-2024"},
        {2024, 5, 1, "%y/%y %m%m", "2024/2024 55"},
        {2024, 5, 1, "", ""},
        {2024, 5, 1, "no codes 100%", "no codes 100%"},
        {2024, 2, 10, "%d|%D|%s|%x|%%|%", "10|初一|%s|%x|%%|%"},
        {2024, 2, 10, "%%Y", "%甲辰"},
        {9999, 12, 31, "%Y%S%M%D=%y.%m.%d", "=9999.12.31"},
        // A code that an earlier replacement uncovers is replaced by the later code's pass.
        {1901, 2, 18, "%%Dy", "1901"},
        // The same in the order of the codes: each pass sees what the one before it uncovered.
        {1901, 2, 18, "%%YS|%%SM|%%MD|%%Dy", "|||1901"},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(Format(row.year, row.month, row.day, row.format), row.expected);
    }
}

// The formatter as the design states it, one replace-every-occurrence step per code in the code
// order: the reference the one-pass formatter is held to.
std::string StepByStepFormat(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                             std::string_view format)
{
    const std::optional<platform::DATE> endOfDay = platform::MakeDate(year, month, day, 23, 59, 59);
    if (!endOfDay) {
        return "";
    }
    const int index = CyclePillars(*endOfDay);
    char monthText[kLunarNameBufferSize] = "";
    char dayText[kLunarNameBufferSize] = "";
    std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    std::uint8_t leap = 0;
    if (GregorianToLunar(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) {
        LunarMonthName(lunarMonth, leap, monthText);
        LunarDayName(lunarDay, dayText);
    }
    const std::pair<std::string_view, std::string> steps[] = {
        {"%Y", CycleIndexText(index)},
        {"%S", ZodiacName(SplitCycleIndex(index).branch)},
        {"%M", monthText},
        {"%D", dayText},
        {"%y", std::to_string(year)},
        {"%m", std::to_string(month)},
        {"%d", std::to_string(day)},
    };
    std::string text(format);
    for (const auto& [code, replacement] : steps) {
        for (std::size_t at = text.find(code); at != std::string::npos;
             at = text.find(code, at + replacement.size())) {
            text.replace(at, code.size(), replacement);
        }
    }
    return text;
}

// Random formats thick with '%' and code letters, on dates inside and outside the conversion span
// (where the lunar codes are empty and codes join) and invalid ones.
TEST(FormatCalendarText, OnePassGivesTheBytesOfTheStepByStepReplacement)
{
    std::mt19937 random(20240210);
    // Mostly '%' and code letters; a few other bytes and the GBK bytes of 月.
    constexpr std::string_view kBytes = "%%%%%%YSMDymdYSMDymd x-\xd4\xc2";
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, kBytes.size() - 1);
    std::uniform_int_distribution<int> yearOf(1850, 2100);
    std::uniform_int_distribution<int> monthOf(0, 13);
    std::uniform_int_distribution<int> dayOf(0, 32);
    std::string format;
    std::string result;
    int outsideSpan = 0;
    for (int run = 0; run < 300000; ++run) {
        format.clear();
        for (std::size_t n = length(random); n > 0; --n) {
            format += kBytes[pick(random)];
        }
        const auto year = static_cast<std::uint16_t>(yearOf(random));
        const auto month = static_cast<std::uint16_t>(monthOf(random));
        const auto day = static_cast<std::uint16_t>(dayOf(random));
        FormatCalendarText(year, month, day, format, result);
        const std::string expected = StepByStepFormat(year, month, day, format);
        ASSERT_EQ(result, expected) << "format \"" << format << "\" on " << year << "-" << month << "-"
                                    << day;
        outsideSpan += (year < 1901 || year > 2048) && !expected.empty();
    }
    EXPECT_GT(outsideSpan, 10000);  // the empty lunar codes were met often
}

// The one pass relies on this: no replacement text holds a '%' or begins with a code letter.
TEST(FormatCalendarText, ReplacementTextsJoinNothing)
{
    const auto inert = [](std::string_view text) {
        return text.find('%') == std::string_view::npos &&
               (text.empty() || std::string_view("YSMDymd").find(text[0]) == std::string_view::npos);
    };
    char name[kLunarNameBufferSize] = "";
    for (std::uint16_t month = 1; month <= 12; ++month) {
        for (std::uint8_t leap = 0; leap <= 1; ++leap) {
            LunarMonthName(month, leap, name);
            EXPECT_TRUE(inert(name)) << month << " " << int{leap};
        }
    }
    for (std::uint16_t day = 1; day <= 30; ++day) {
        LunarDayName(day, name);
        EXPECT_TRUE(inert(name)) << day;
    }
    for (int index = 0; index <= 60; ++index) {
        EXPECT_TRUE(inert(CycleIndexText(index))) << index;
        EXPECT_TRUE(inert(ZodiacName(SplitCycleIndex(index).branch))) << index;
    }
}

// The format may be the very text the result is written into.
TEST(FormatCalendarText, ResultMayBeTheFormatItself)
{
    std::string text = Utf8ToGbk("%Y(%S)-%y %%d");
    FormatCalendarText(2024, 5, 1, text, text);
    EXPECT_EQ(GbkToUtf8(text), "甲辰(龙)-2024 %1");
    std::string invalid = "%Y";
    FormatCalendarText(2023, 2, 29, invalid, invalid);
    EXPECT_EQ(invalid, "");
}

TEST(FormatCalendarText, InvalidDatesGiveTheEmptyText)
{
    struct Row {
        std::uint16_t year, month, day;
    };
    constexpr std::array<Row, 7> kRows = {{
        {2023, 2, 29},
        {2024, 13, 1},
        {2024, 0, 1},
        {2024, 4, 31},
        {2024, 1, 0},
        {99, 12, 31},
        {10000, 1, 1},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << row.year << "-" << row.month << "-" << row.day);
        EXPECT_EQ(FormatDefault(row.year, row.month, row.day), "");
    }
}

platform::DATE At(int year, int month, int day, int hour, int minute, int second)
{
    return *platform::MakeDate(year, month, day, hour, minute, second);
}

TEST(CyclePillars, YearBeginsAtTheMomentOfStartOfSpring)
{
    struct Row {
        platform::DATE moment;
        int index;
    };
    const std::array<Row, 13> kRows = {{
        {At(2024, 2, 4, 16, 26, 46), 40},  // 癸卯
        {At(2024, 2, 4, 16, 26, 47), 41},  // 甲辰: a term reached to the second has begun
        {At(2024, 2, 5, 0, 0, 0), 41},     // a term found walking back has begun, at any hour
        {At(2021, 2, 3, 22, 58, 31), 37},  // 庚子
        {At(2021, 2, 3, 22, 58, 32), 38},  // 辛丑
        {At(2024, 1, 5, 23, 59, 59), 40},
        {At(1984, 3, 1, 0, 0, 0), 1},  // 甲子
        {At(1924, 3, 1, 0, 0, 0), 1},
        {At(1901, 2, 19, 0, 0, 0), 38},  // 辛丑, the first day
        {At(1901, 2, 18, 23, 59, 59), 0},
        {At(2048, 12, 31, 23, 59, 59), 5},  // 戊辰, the last day
        {At(2049, 1, 1, 0, 0, 0), 0},
        {std::nan(""), 0},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.moment);
        EXPECT_EQ(CyclePillars(row.moment), row.index);
    }
}

TEST(CyclePillars, StepsOnceAYearOnTheStartOfSpringDate)
{
    // Over every day of the span at 23:59:59, the index moves by one (60 wraps to 1) exactly on
    // the date of each year's 立春 and on no other day.
    std::uint16_t year = 1901, month = 2, day = 19;
    int previous = CyclePillars(At(year, month, day, 23, 59, 59));
    ASSERT_EQ(previous, 38);
    StepOneDay(year, month, day, StepDirection::Forward);
    while (year <= 2048) {
        const int index = CyclePillars(At(year, month, day, 23, 59, 59));
        if (SolarTermOf(year, month, day) == 3) {
            ASSERT_EQ(index, previous % 60 + 1) << year;
        } else {
            ASSERT_EQ(index, previous) << year << "-" << month << "-" << day;
        }
        previous = index;
        StepOneDay(year, month, day, StepDirection::Forward);
    }
}

TEST(Cycle, IndexStemBranchAndTexts)
{
    struct Row {
        int index;
        StemBranch parts;
        const char* text;
    };
    constexpr std::array<Row, 7> kRows = {{
        {1, {1, 1}, "甲子"},
        {2, {2, 2}, "乙丑"},
        {38, {8, 2}, "辛丑"},
        {41, {1, 5}, "甲辰"},
        {60, {10, 12}, "癸亥"},
        {0, {0, 0}, ""},
        {-5, {-5, -5}, ""},
    }};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(SplitCycleIndex(row.index), row.parts);
        EXPECT_EQ(GbkToUtf8(CycleIndexText(row.index)), row.text);
    }
    // The sixty pairs are all different.
    std::set<std::string> texts;
    for (int index = 1; index <= 60; ++index) {
        texts.insert(CycleIndexText(index));
    }
    EXPECT_EQ(texts.size(), 60u);

    EXPECT_EQ(GbkToUtf8(CycleText(0, 5)), "辰");
    EXPECT_EQ(GbkToUtf8(CycleText(1, 13)), "甲");
    EXPECT_EQ(GbkToUtf8(CycleText(11, 0)), "");
}

TEST(Cycle, ZodiacNames)
{
    EXPECT_EQ(GbkToUtf8(ZodiacName(1)), "鼠");
    EXPECT_EQ(GbkToUtf8(ZodiacName(5)), "龙");
    EXPECT_EQ(GbkToUtf8(ZodiacName(12)), "猪");
    for (const int outside : {0, 13, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(ZodiacName(outside), "");
    }
}

TEST(Cycle, EveryGbkTableDecodesToItsCharacters)
{
    EXPECT_EQ(GbkToUtf8(StemNames), "甲乙丙丁戊己庚辛壬癸");
    EXPECT_EQ(GbkToUtf8(BranchNames), "子丑寅卯辰巳午未申酉戌亥");
    constexpr std::array<const char*, 13> kAnimals = {
        "", "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪",
    };
    for (std::size_t branch = 0; branch < ZodiacNames.size(); ++branch) {
        SCOPED_TRACE(branch);
        EXPECT_EQ(GbkToUtf8(ZodiacNames[branch]), kAnimals[branch]);
    }
    EXPECT_EQ(GbkToUtf8(DefaultCalendarFormat), "%Y年(%S)%M%D %y-%m-%d");
}

}  // namespace
}  // namespace lunar
