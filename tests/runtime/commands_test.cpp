// The core library's commands 1..9 at fixed moments, through the command table as a program
// calls them.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/local_clock.h"
#include "platform/ole_date.h"
#include "runtime/core/commands.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"

namespace {

// Registers the commands before each test and resets the runtime's state after it, so that a test
// doesn't depend on an earlier one having registered them.
class CoreCommands : public ::testing::Test {
protected:
    void SetUp() override { runtime::RegisterCoreCommands(); }
    void TearDown() override { runtime::ResetRuntimeState(); }

    // Calls a command by its number with a zeroed result for it to fill in. The arguments are
    // taken by value, so the command gets a pointer to this call's own copy; without arguments the
    // count is 0.
    static rtabi::TypedValue Call(std::int32_t number, std::vector<rtabi::TypedValue> args = {})
    {
        rtabi::TypedValue result{};
        runtime::CallCommand(runtime::kCoreLibrary, number, &result, static_cast<std::int32_t>(args.size()),
                             args.data());
        return result;
    }

    static std::int32_t PartOf(std::int32_t number, platform::DATE date)
    {
        const rtabi::TypedValue result = Call(number, {runtime::DateValue(date)});
        // The type is checked before the integer is read. EXPECT is used because ASSERT only works
        // in functions that return void.
        EXPECT_EQ(result.type, rtabi::kValueInt);
        return runtime::IntOf(result);
    }
};

platform::DATE Date(int y, int mo, int d, int h, int mi, int s)
{
    // For parts that make no date, value() throws, so a mistyped row fails its test instead of
    // supplying a wrong expectation.
    return platform::MakeDate(y, mo, d, h, mi, s).value();
}

TEST_F(CoreCommands, PartsOfDateTimes)
{
    struct Row {
        int year, month, day, hour, minute, second;
        int weekday;  // 1 Sunday .. 7 Saturday
    };
    const std::vector<Row> rows = {
        {2021, 4, 10, 9, 5, 7, 7},      // a Saturday morning
        {2024, 1, 1, 0, 0, 0, 2},       // 1 January at midnight, Monday
        {2024, 1, 2, 23, 59, 59, 3},    // last second of a Tuesday
        {2024, 1, 3, 12, 30, 0, 4},     // Wednesday
        {2024, 1, 4, 0, 0, 1, 5},       // Thursday
        {2024, 1, 5, 18, 0, 0, 6},      // Friday
        {2024, 1, 6, 6, 6, 6, 7},       // Saturday
        {2024, 1, 7, 23, 0, 59, 1},     // Sunday
        {2023, 12, 31, 23, 59, 59, 1},  // 31 December, last second of the year
        {2024, 2, 29, 0, 0, 0, 5},      // leap day
        {1899, 12, 30, 0, 0, 0, 7},     // day 0 of the DATE scale
        {1899, 12, 29, 6, 0, 0, 6},     // a negative DATE: -1.25
    };
    for (const Row& row : rows) {
        const platform::DATE date = Date(row.year, row.month, row.day, row.hour, row.minute, row.second);
        SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month) + "-" +
                     std::to_string(row.day) + " " + std::to_string(row.hour) + ":" +
                     std::to_string(row.minute) + ":" + std::to_string(row.second));
        // All six commands get the same value, so a time of 23:59:59 must not push the weekday,
        // month or day into the next one.
        EXPECT_EQ(PartOf(runtime::kDayOfWeek, date), row.weekday);
        EXPECT_EQ(PartOf(runtime::kMonthOf, date), row.month);
        EXPECT_EQ(PartOf(runtime::kDayOf, date), row.day);
        // For the negative date -1.25 the hour is 6: the fraction is read by its size, not as a
        // quarter of a day before midnight.
        EXPECT_EQ(PartOf(runtime::kHourOf, date), row.hour);
        EXPECT_EQ(PartOf(runtime::kMinuteOf, date), row.minute);
        EXPECT_EQ(PartOf(runtime::kSecondOf, date), row.second);
    }
}

TEST_F(CoreCommands, CurrentDateTimeComesFromTheClockToTheWholeSecond)
{
    const platform::DATE tick = Date(2021, 4, 10, 9, 5, 7);
    struct Row {
        double offsetSeconds;  // of the clock, from tick
        platform::DATE expected;
    };
    // The command rounds and doesn't cut off: 0.4 seconds before the tick still gives the tick,
    // and 0.6 after it gives the next second. The last offset is 86400 - 32707 - 0.4 = 53692.6
    // seconds, and its rounding must carry into the next day.
    const std::vector<Row> rows = {
        {0.0, tick},
        {0.4, tick},
        {-0.4, tick},
        {0.6, Date(2021, 4, 10, 9, 5, 8)},
        {86400 - (9 * 3600 + 5 * 60 + 7) - 0.4, Date(2021, 4, 11, 0, 0, 0)},  // 23:59:59.6
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offsetSeconds);
        // The clock reads tick and row by reference, so each round installs its own before calling
        // the command.
        platform::SetLocalClock([&] { return tick + row.offsetSeconds / 86400.0; });
        const rtabi::TypedValue now = Call(runtime::kCurrentDateTime);
        EXPECT_EQ(now.type, rtabi::kValueDateTime);
        // A billionth of a day is under a tenth of a millisecond, far less than the 0.4 second
        // offsets, so an unrounded time would fail.
        EXPECT_NEAR(runtime::DateOf(now), row.expected, 1e-9);
        const double seconds = runtime::DateOf(now) * 86400.0;
        // Counted in seconds, the value is near 3.8 billion, where a double is good to about a
        // millionth of a second; the tolerance leaves room for that.
        EXPECT_NEAR(seconds, std::round(seconds), 1e-4);
    }
}

TEST_F(CoreCommands, SystemClockGivesTodayWhenNoSourceIsSet)
{
    // The command runs between two readings of the system clock, which bound what it may return.
    const std::time_t before = std::time(nullptr);
    const platform::DATE now = runtime::DateOf(Call(runtime::kCurrentDateTime));
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    // tm_year counts from 1900 and tm_mon from 0. tm_sec can be 60 in a leap second, which
    // MakeDate refuses, hence the cap at 59.
    const platform::DATE low = Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, std::min(local.tm_sec, 59));
    EXPECT_GE(now, low - 1e-9);
    // The extra second is needed because std::time drops the fraction while the command rounds: at
    // 10.9 seconds the readings say 10 and the command 11.
    EXPECT_LE(now, low + static_cast<double>(after - before + 1) / 86400.0);
}

TEST_F(CoreCommands, ToTextGivesNewDecimalTexts)
{
    struct Row {
        rtabi::TypedValue value;
        const char* text;
    };
    // The rows sit where conversions tend to break. INT_MIN has no positive counterpart in an int,
    // 5000000000 would become 705032704 if cut to 32 bits, a byte of 200 is unsigned, and a short
    // of 0xFFFF is signed and gives -1.
    const std::vector<Row> rows = {
        {runtime::IntValue(0), "0"},
        {runtime::IntValue(7), "7"},
        {runtime::IntValue(10), "10"},
        {runtime::IntValue(2024), "2024"},
        {runtime::IntValue(-25), "-25"},
        {runtime::IntValue(INT_MIN), "-2147483648"},
        {runtime::Int64Value(5000000000LL), "5000000000"},
        {runtime::DoubleValue(0.5), "0.5"},
        {{.low = 200, .high = 0, .type = rtabi::kValueByte}, "200"},
        {{.low = 0xFFFF, .high = 0, .type = rtabi::kValueShort}, "-1"},
        {runtime::TextValue("\xd6\xdc"), "\xd6\xdc"},  // 周
    };
    // Taken before the first call, so that a block left behind by any row shows in the count at
    // the end.
    const std::size_t before = runtime::LiveBlockCount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const rtabi::TypedValue result = Call(runtime::kToText, {row.value});
        EXPECT_EQ(result.type, rtabi::kValueText);
        EXPECT_STREQ(runtime::TextOf(result), row.text);
        // The result must be a block of its own even when the argument is already a text, because
        // the caller frees it. Handing back the argument would put a string literal into
        // RuntimeFree.
        EXPECT_TRUE(runtime::IsRuntimeBlock(runtime::TextOf(result)));
        runtime::RuntimeFree(runtime::TextOf(result));
    }
    EXPECT_EQ(runtime::LiveBlockCount(), before);
}

TEST_F(CoreCommands, TextLengthCountsBytes)
{
    struct Row {
        const char* text;
        std::int32_t length;
    };
    // A null text counts as empty. The last row holds two characters of two GBK bytes each, so its
    // length is 4 and not 2.
    const std::vector<Row> rows = {
        {nullptr, 0}, {"", 0}, {"7", 1}, {"10", 2}, {"\xd6\xdc\xc1\xf9", 4},  // 周六
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        const rtabi::TypedValue result = Call(runtime::kTextLength, {runtime::TextValue(row.text)});
        EXPECT_EQ(result.type, rtabi::kValueInt);
        EXPECT_EQ(runtime::IntOf(result), row.length);
    }
}

using CoreCommandsDeathTest = CoreCommands;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has a second name here. EXPECT_EXIT runs each call in a child process and checks both the exit
// code and the error output.
TEST_F(CoreCommandsDeathTest, BadArgumentsAreRuntimeErrors)
{
    EXPECT_EXIT(Call(runtime::kMonthOf), ::testing::ExitedWithCode(255), "运行时出错! MonthOf: 参数不足");
    EXPECT_EXIT(Call(runtime::kTextLength, {runtime::IntValue(3)}), ::testing::ExitedWithCode(255),
                "运行时出错! TextLength: 参数不是文本");
    // NaN has the right type, so this call passes the type check and fails only when the value is
    // split.
    EXPECT_EXIT(Call(runtime::kHourOf, {runtime::DateValue(std::nan(""))}), ::testing::ExitedWithCode(255),
                "运行时出错! HourOf: 日期时间超出范围");
    // The pattern stops after the command's name, so the rest of the message is left open.
    EXPECT_EXIT(Call(runtime::kToText, {runtime::DateValue(1.0)}), ::testing::ExitedWithCode(255),
                "运行时出错! ToText");
    // An unknown number is refused by the lookup itself, so the message names the library and the
    // number in place of a command.
    EXPECT_EXIT(Call(42), ::testing::ExitedWithCode(255), "运行时出错! 支持库 1 没有命令 42");
}

}  // namespace
