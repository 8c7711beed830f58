// The widget's text operations and the weekday numeral, on the runtime's heap, without a display.
#include <gtest/gtest.h>

#include <string_view>

#include "runtime/heap.h"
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
        {"6", "6", 0},
        {"", "", 0},
        {nullptr, "", 0},
        {"", nullptr, 0},
        {nullptr, nullptr, 0},
        {"1", "2", -1},
        {"2", "1", 1},
        {"1", "12", -1},
        {"12", "1", 1},
        {nullptr, "1", -1},
        {"1", nullptr, 1},
        {"\xd6\xdc", "z", 1},  // 周 after an ASCII letter
        {"a", "\xd6\xdc", -1},
        {"\xd6\xdc", "\xd6\xdd", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.a ? row.a : "(absent)") << " vs "
                                        << (row.b ? row.b : "(absent)"));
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
    const Row rows[] = {
        {"1", "\xc8\xd5"},  // 日 Sunday
        {"2", "\xd2\xbb"},  // 一
        {"3", "\xb6\xfe"},  // 二
        {"4", "\xc8\xfd"},  // 三
        {"5", "\xcb\xc4"},  // 四
        {"6", "\xce\xe5"},  // 五
        {"7", "\xc1\xf9"},  // 六 Saturday
        {"0", "\xbf\xd5"},  // 空
        {"8", "\xbf\xd5"},
        {"01", "\xbf\xd5"},
        {"1 ", "\xbf\xd5"},
        {"", "\xbf\xd5"},
        {nullptr, "\xbf\xd5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weekday ? row.weekday : "(absent)");
        EXPECT_EQ(std::string_view(widget::WeekdayNumeral(row.weekday)), row.numeral);
    }
}

}  // namespace
