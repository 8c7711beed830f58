/*
 * Turns the typed arguments of a command into one typed result. Each command that takes an
 * argument gets it through Argument, which checks that it is there, and the part commands go on
 * through DateArgument, which also checks type and range, so that bad input ends in RuntimeError
 * before the result is written. Text results are built in new blocks by NewText.
 * RegisterCoreCommands must run before CallCommand can find these functions by number.
 */
#include "runtime/core/commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <string>
#include <utility>

#include "platform/local_clock.h"
#include "runtime/core/libraries.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"

namespace runtime {
namespace {

// Relies on RuntimeError not returning: otherwise the last line would read past the arguments. A
// zero or negative count fails for index 0 too.
const rtabi::TypedValue& Argument(const char* command, std::int32_t count, const rtabi::TypedValue* args,
                                  std::int32_t index)
{
    if (args == nullptr || index >= count) {
        RuntimeError(std::string(command) + ": 参数不足");
    }
    return args[index];
}

// The date-time argument of a part command: a date-time or double as it is; an integer as a
// whole day number.
platform::DateTimeParts DateArgument(const char* command, std::int32_t count, const rtabi::TypedValue* args)
{
    const rtabi::TypedValue& value = Argument(command, count, args, 0);
    platform::DATE date = 0.0;
    switch (value.type) {
    case rtabi::kValueDateTime:
    // A DATE is a double, so both types are read the same way. A float instead has its bits in the
    // low word, and an integer such as 2 becomes 2.0, midnight of that day.
    case rtabi::kValueDouble: date = DateOf(value); break;
    case rtabi::kValueFloat: date = std::bit_cast<float>(value.low); break;
    case rtabi::kValueInt: date = IntOf(value); break;
    default: RuntimeError(std::string(command) + ": 参数不是日期时间");
    }
    const auto parts = platform::SplitDate(date);
    if (!parts) {
        RuntimeError(std::string(command) + ": 日期时间超出范围");
    }
    return *parts;
}

// 64 characters hold the longest result: the lowest 64-bit integer takes 20, and a double in
// shortest form at most 24. That is why the error code of to_chars is not looked at.
template <typename Number>
char* DecimalText(Number number)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return NewText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

void CurrentDateTime(rtabi::TypedValue* result, std::int32_t, rtabi::TypedValue*)
{
    *result = DateValue(platform::CurrentLocalDateTime());
}

void DayOfWeek(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    const platform::DateTimeParts parts = DateArgument("DayOfWeek", count, args);
    // The date is rebuilt from year, month and day alone, so the time of day cannot influence the
    // weekday.
    const platform::DATE day = platform::MakeDate(parts.year, parts.month, parts.day).value_or(0.0);
    *result = IntValue(platform::SundayFirstWeekdayOf(day).value_or(0));
}

void ToText(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    const rtabi::TypedValue& value = Argument("ToText", count, args, 0);
    char* text = nullptr;
    // Narrow types use only their own bits of the low word: a byte with low 0x1FF gives "255", a
    // short with low 0xFFFF gives "-1". The text case makes a new copy, so the result never shares
    // the argument's block.
    switch (value.type) {
    case rtabi::kValueByte: text = DecimalText(static_cast<unsigned>(value.low & 0xFFu)); break;
    case rtabi::kValueShort: text = DecimalText(static_cast<std::int16_t>(value.low)); break;
    case rtabi::kValueInt: text = DecimalText(IntOf(value)); break;
    case rtabi::kValueInt64: text = DecimalText(static_cast<std::int64_t>(BitsOf(value))); break;
    case rtabi::kValueFloat: text = DecimalText(std::bit_cast<float>(value.low)); break;
    case rtabi::kValueDouble: text = DecimalText(DateOf(value)); break;
    case rtabi::kValueText: text = NewText(TextView(TextOf(value))); break;
    default: RuntimeError("ToText: 参数不是数值或文本");
    }
    *result = TextValue(text);
}

void MonthOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    *result = IntValue(DateArgument("MonthOf", count, args).month);
}

void TextLength(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    const rtabi::TypedValue& value = Argument("TextLength", count, args, 0);
    if (value.type != rtabi::kValueText) {
        RuntimeError("TextLength: 参数不是文本");
    }
    *result = IntValue(static_cast<std::int32_t>(TextView(TextOf(value)).size()));
}

void DayOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    *result = IntValue(DateArgument("DayOf", count, args).day);
}

void HourOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    *result = IntValue(DateArgument("HourOf", count, args).hour);
}

void MinuteOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    *result = IntValue(DateArgument("MinuteOf", count, args).minute);
}

void SecondOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    *result = IntValue(DateArgument("SecondOf", count, args).second);
}

void RegisterCoreCommands()
{
    // Core commands by number; 0 and 10 need windows and come from the GUI layer.
    constexpr std::array<std::pair<std::int32_t, rtabi::LibraryCommand>, 9> kCoreCommands = {{
        {kCurrentDateTime, &CurrentDateTime},
        {kDayOfWeek, &DayOfWeek},
        {kToText, &ToText},
        {kMonthOf, &MonthOf},
        {kTextLength, &TextLength},
        {kDayOf, &DayOf},
        {kHourOf, &HourOf},
        {kMinuteOf, &MinuteOf},
        {kSecondOf, &SecondOf},
    }};
    // Guards against a number without a table row: 9 - 1 + 1 = 9 entries. It checks the count
    // only, so two rows with the same number would still pass.
    static_assert(kCoreCommands.size() == kSecondOf - kCurrentDateTime + 1);
    for (const auto& [number, command] : kCoreCommands) {
        RegisterCommand(kCoreLibrary, number, command);
    }
}

}  // namespace runtime
