#include "widget/clock_update.h"

#include <array>
#include <utility>

#include "runtime/core/commands.h"
#include "runtime/core/heap.h"
#include "runtime/core/unit_properties.h"
#include "runtime/core/typed_value.h"
#include "widget/runtime_calls.h"
#include "widget/start_window.h"
#include "widget/widget_texts.h"

namespace widget {
namespace {

// A part of `now` (month, day, hour, minute or second) as decimal text.
const char* PartText(std::int32_t partCommand, const rtabi::TypedValue& now)
{
    const rtabi::TypedValue part = RunCommand(kCoreLibrary, partCommand, {now});
    return runtime::TextOf(RunCommand(kCoreLibrary, runtime::kToText, {part}));
}

// The two-digit text of a part of `now`. The length test and the padded text each ask the
// commands again on the same now, so the result equals taking the value once: 0..9 gain a
// leading "0", 10 and above stay as they are.
const char* TwoDigitText(std::int32_t partCommand, const rtabi::TypedValue& now)
{
    const char* text = PartText(partCommand, now);
    const char* measured = PartText(partCommand, now);
    const std::int32_t length = runtime::IntOf(RunCommand(
        kCoreLibrary, runtime::kTextLength, {runtime::TextValue(measured != nullptr ? measured : "")}));
    runtime::RuntimeFree(measured);
    if (length == 1) {
        const char* digit = PartText(partCommand, now);
        const char* padded = ConcatTexts({"0", digit});
        runtime::RuntimeFree(digit);
        runtime::RuntimeFree(text);
        text = padded;
    }
    return text;
}

void WriteCaption(rtabi::UnitId label, const char* caption)
{
    runtime::WriteUnitProperty(kStartWindow, label, kLabelCaption, kWholeValue,
                               runtime::TextValue(caption));
}

const char* ReadText(rtabi::UnitId unit, rtabi::PropertyIndex index)
{
    return runtime::TextOf(runtime::ReadUnitProperty(kStartWindow, unit, index, kWholeValue));
}

// The lunar unit keeps the day it was last given and never moves on by itself: on the first tick
// of a new day it is moved to `now`, so that the lunar names always belong to the Gregorian date
// beside them. On every other tick it is only read.
void KeepLunarUnitOnTheDayOf(const rtabi::TypedValue& now)
{
    const rtabi::TypedValue unitDate =
        runtime::ReadUnitProperty(kStartWindow, kMonthCalendar, kLunarUnitDate, kWholeValue);
    if (platform::WholeDays(runtime::DateOf(unitDate)) != platform::WholeDays(runtime::DateOf(now))) {
        runtime::WriteUnitProperty(kStartWindow, kMonthCalendar, kLunarUnitDate, kWholeValue, now);
    }
}

// Weekday number texts and their numerals, in the order they are compared. The size comes from
// the rows, so a missing row fails the check instead of leaving an empty pair.
constexpr auto kWeekdayNumerals = std::to_array<std::pair<const char*, const char*>>({
    {"2", "\xd2\xbb"},  // 一 Monday
    {"3", "\xb6\xfe"},  // 二
    {"4", "\xc8\xfd"},  // 三
    {"5", "\xcb\xc4"},  // 四
    {"6", "\xce\xe5"},  // 五
    {"7", "\xc1\xf9"},  // 六 Saturday
    {"1", "\xc8\xd5"},  // 日 Sunday
});
static_assert(kWeekdayNumerals.size() == 7);

constexpr const char* kNoWeekday = "\xbf\xd5";  // 空
constexpr const char* kWeekPrefix = "\xd6\xdc";  // 周

}  // namespace

const char* WeekdayNumeral(const char* weekday)
{
    for (const auto& [number, numeral] : kWeekdayNumerals) {
        if (CompareTexts(weekday, number) == 0) {
            return numeral;
        }
    }
    return kNoWeekday;
}

void UpdateClock()
{
    // One now for every part, so the labels never mix two seconds.
    const rtabi::TypedValue now = RunCommand(kCoreLibrary, runtime::kCurrentDateTime);
    const rtabi::TypedValue weekdayNumber = RunCommand(kCoreLibrary, runtime::kDayOfWeek, {now});
    const char* weekday =
        runtime::TextOf(RunCommand(kCoreLibrary, runtime::kToText, {weekdayNumber}));
    const char* month = TwoDigitText(runtime::kMonthOf, now);
    const char* day = TwoDigitText(runtime::kDayOf, now);
    const char* hour = TwoDigitText(runtime::kHourOf, now);
    const char* minute = TwoDigitText(runtime::kMinuteOf, now);
    const char* second = TwoDigitText(runtime::kSecondOf, now);

    const char* time = ConcatTexts({hour, ":", minute});
    WriteCaption(kTimeLabel, time);
    runtime::RuntimeFree(time);
    WriteCaption(kSecondsLabel, second);

    // The lunar names of today; empty names still leave the two line breaks, so the weekday stays
    // on the third line.
    KeepLunarUnitOnTheDayOf(now);
    const char* monthName = ReadText(kMonthCalendar, kLunarMonthName);
    const char* dayName = ReadText(kMonthCalendar, kLunarDayName);
    const char* lunarLines = ConcatTexts({monthName, dayName, "\r\n\r\n"});
    WriteCaption(kDateLabel, lunarLines);
    runtime::RuntimeFree(lunarLines);
    runtime::RuntimeFree(monthName);
    runtime::RuntimeFree(dayName);

    // The date block is written twice: the weekday line is appended to the caption read back
    // from the label. The label repaints only after the handler returns, so only the second text
    // is ever seen.
    const char* numeral = WeekdayNumeral(weekday);
    const char* lunarCaption = ReadText(kDateLabel, kLabelCaption);
    const char* dateBlock =
        ConcatTexts({lunarCaption, kWeekPrefix, numeral, " ", month, "-", day, "\r\n"});
    WriteCaption(kDateLabel, dateBlock);
    runtime::RuntimeFree(dateBlock);
    runtime::RuntimeFree(lunarCaption);

    for (const char* text : {weekday, month, day, hour, minute, second}) {
        runtime::RuntimeFree(text);
    }
}

}  // namespace widget
