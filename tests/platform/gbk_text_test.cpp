#include "platform/gbk_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace platform {
namespace {

struct TextRow {
    std::string_view gbk;
    std::string_view utf8;
};

// Texts that convert exactly both ways: ASCII, the calendar's own words, the euro sign of code
// page 936's single byte 0x80 and the empty text.
constexpr std::array<TextRow, 6> kRoundTrips = {{
    {"", ""},
    {"2024-2-10", "2024-2-10"},
    {"\xd5\xfd\xd4\xc2", "正月"},                          // 正月
    {"\xc8\xf2\xb6\xfe\xd4\xc2", "闰二月"},                // 闰二月
    {"\xbc\xd7\xb3\xbd\xc4\xea(\xc1\xfa)", "甲辰年(龙)"},  // 甲辰年(龙)
    {"\x80", "€"},
}};

TEST(GbkText, ConvertsBothWays)
{
    for (const TextRow& row : kRoundTrips) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(GbkToUtf8(row.gbk), row.utf8);
        EXPECT_EQ(Utf8ToGbk(row.utf8), row.gbk);
    }
}

TEST(GbkText, InvalidGbkBecomesReplacementCharacters)
{
    constexpr std::array<TextRow, 5> kRows = {{
        {"\xff", "\xEF\xBF\xBD"},                                    // not a lead byte
        {"a\xd5", "a\xEF\xBF\xBD"},                                  // cut off at the end
        {"\xd5\x20z", "\xEF\xBF\xBD z"},                             // lead byte with a bad trail byte
        {"\xff\xff\xd5\xfd", "\xEF\xBF\xBD\xEF\xBF\xBD正"},          // carries on after the fault
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},  // embedded NUL kept
    }};
    for (const TextRow& row : kRows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(GbkToUtf8(row.gbk), row.utf8);
    }
}

TEST(GbkText, CharactersGbkLacksBecomeQuestionMarks)
{
    constexpr std::array<TextRow, 4> kRows = {{
        {"a?b", "a😀b"},                   // outside the BMP
        {"?\xd5\xfd", "\xE0\xA4\x85正"},  // Devanagari letter A
        {"??x",
         "\xff\xfe"
         "x"},                // bytes that are not UTF-8
        {"x?", "x\xE6\xAD"},  // cut-off sequence at the end
    }};
    for (const TextRow& row : kRows) {
        SCOPED_TRACE(row.gbk);
        EXPECT_EQ(Utf8ToGbk(row.utf8), row.gbk);
    }
}

TEST(GbkText, LongTextsConvertWhole)
{
    // Longer than the converter's working buffer, so it has to run in pieces.
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 1000; ++i) {
        gbk += "\xd5\xfd\xd4\xc2-";  // 正月-
        utf8 += "正月-";
    }
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
}

}  // namespace
}  // namespace platform
