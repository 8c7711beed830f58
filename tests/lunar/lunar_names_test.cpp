/*
 * Checks the Chinese month and day names and how they are written into a caller's buffer. The
 * names arrive as GBK text ended by a null byte; MonthName and DayName turn them into UTF-8 so
 * they can be compared with the literals here. The buffer tests skip those helpers and look at raw
 * bytes, to show that nothing beyond the terminator changes.
 */
#include "lunar/lunar_names.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/gbk_text.h"

namespace lunar {
namespace {

std::string MonthName(std::uint16_t month, std::uint8_t leap)
{
    char buffer[kLunarNameBufferSize];
    LunarMonthName(month, leap, buffer);
    return platform::GbkToUtf8(buffer);
}

std::string DayName(std::uint16_t day)
{
    char buffer[kLunarNameBufferSize];
    LunarDayName(day, buffer);
    return platform::GbkToUtf8(buffer);
}

TEST(LunarMonthName, NamesEveryMonthWithAndWithoutLeap)
{
    constexpr std::array<const char*, 12> kNames = {
        "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月",
    };
    for (std::uint16_t month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(MonthName(month, 0), kNames[month - 1]);
        EXPECT_EQ(MonthName(month, 1), std::string("闰") + kNames[month - 1]);
    }
    // Months above 12 are treated as month 12, and the leap prefix still applies.
    EXPECT_EQ(MonthName(13, 0), "腊月");
    EXPECT_EQ(MonthName(65535, 1), "闰腊月");
    // A cleared date has month 0: no name, leap flag or not.
    EXPECT_EQ(MonthName(0, 0), "");
    EXPECT_EQ(MonthName(0, 1), "");
}

TEST(LunarMonthName, OverwritesFromTheStartAndTouchesNothingElse)
{
    char buffer[10];
    std::memset(buffer, 'X', sizeof buffer);
    LunarMonthName(2, 1, buffer);
    EXPECT_EQ(platform::GbkToUtf8(buffer), "闰二月");
    // Three characters of two bytes each fill bytes 0..5, so the terminator is byte 6 and byte 7
    // keeps its filler.
    EXPECT_EQ(buffer[6], '\0');
    EXPECT_EQ(buffer[7], 'X');

    // The shorter name takes bytes 0..3 and its terminator byte 4. Bytes 5 and 6 still hold the
    // end of the longer name.
    LunarMonthName(3, 0, buffer);
    EXPECT_EQ(platform::GbkToUtf8(buffer), "三月");
    // The tail of the older text stays as it was.
    EXPECT_EQ(std::memcmp(buffer + 4, "\0\xc2\0X", 4), 0);
}

TEST(LunarDayName, NamesAllThirtyDays)
{
    constexpr std::array<const char*, 30> kNames = {
        "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
        "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十",
    };
    for (std::uint16_t day = 1; day <= 30; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DayName(day), kNames[day - 1]);
    }
}

TEST(LunarDayName, DaysOutsideTheMonthWriteTheEmptyText)
{
    for (const std::uint16_t day : std::array<std::uint16_t, 4>{0, 31, 40, 65535}) {
        SCOPED_TRACE(day);
        char buffer[4] = {'A', 'B', 'C', 'D'};
        LunarDayName(day, buffer);
        // The empty text is a single null byte, so the second byte must survive.
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(buffer[1], 'B');
    }
}

}  // namespace
}  // namespace lunar
