// The widget's text operations and the weekday numeral, on the runtime's heap, without a display.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/gbk_text.h"
#include "runtime/core/heap.h"
#include "widget/clock_update.h"
#include "widget/widget_texts.h"

namespace {

TEST(CompareTexts, OrdersByTheFirstDifferingByteTakenAsUnsigned)
{
    struct Row {
        const char* a;
        const char* b;
        int expected;
    };
    // Absent texts equal the empty text; GBK lead bytes (0x81..0xFE) sort above ASCII.
    const Row rows[] = {
        {"6", "6", 0},         {"", "", 0},
        {nullptr, "", 0},      {"", nullptr, 0},
        {nullptr, nullptr, 0}, {"1", "2", -1},
        {"2", "1", 1},         {"1", "12", -1},
        {"12", "1", 1},        {nullptr, "1", -1},
        {"1", nullptr, 1},     {"\xd6\xdc", "z", 1},  // 周 after an ASCII letter
        {"a", "\xd6\xdc", -1}, {"\xd6\xdc", "\xd6\xdd", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << (row.a ? row.a : "(absent)") << " vs " << (row.b ? row.b : "(absent)"));
        EXPECT_EQ(widget::CompareTexts(row.a, row.b), row.expected);
    }
}

TEST(ConcatTexts, JoinsInOrderIntoANewRuntimeText)
{
    const std::size_t before = runtime::LiveBlockCount();
    char* joined = widget::ConcatTexts({"\xb6\xfe\xd4\xc2", nullptr, "", "\xd8\xa5\xbe\xc5", "\r\n"});
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(runtime::IsRuntimeBlock(joined));
    // 二月, nothing for the absent and the empty text, 廿九, CR LF.
    EXPECT_EQ(std::string_view(joined), "\xb6\xfe\xd4\xc2\xd8\xa5\xbe\xc5\r\n");
    runtime::RuntimeFree(joined);
    EXPECT_EQ(runtime::LiveBlockCount(), before);
}

TEST(ConcatTexts, OfNothingButAbsentTextsIsAnEmptyTextNotAnAbsentOne)
{
    char* joined = widget::ConcatTexts({nullptr, nullptr});
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(std::string_view(joined), "");
    runtime::RuntimeFree(joined);
}

TEST(WeekdayNumeral, GivesTheNumeralOfEachWeekdayAndEmptyForAnythingElse)
{
    struct Row {
        const char* weekday;
        std::string_view numeral;
    };
    // The numerals are GBK texts; they are compared here as they read.
    const Row rows[] = {
        {"1", "日"},                                                                     // Sunday
        {"2", "一"}, {"3", "二"}, {"4", "三"},  {"5", "四"},  {"6", "五"}, {"7", "六"},  // Saturday
        {"0", "空"}, {"8", "空"}, {"01", "空"}, {"1 ", "空"}, {"", "空"},  {nullptr, "空"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weekday ? row.weekday : "(absent)");
        EXPECT_EQ(platform::GbkToUtf8(widget::WeekdayNumeral(row.weekday)), row.numeral);
    }
}

}  // namespace
