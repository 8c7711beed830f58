#include "widget/clock_update.h"

#include <array>
#include <utility>

#include "runtime/core/commands.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "widget/runtime_calls.h"
#include "widget/start_window.h"
#include "widget/widget_texts.h"

namespace widget {
namespace {

// A part of `now` (month, day, hour, minute or second) as decimal text.
OwnedText PartText(std::int32_t partCommand, const rtabi::TypedValue& now)
{
    const rtabi::TypedValue part = RunCommand(kCoreLibrary, partCommand, {now});
    return OwnedText(runtime::TextOf(RunCommand(kCoreLibrary, runtime::kToText, {part})));
}

// The two-digit text of a part of `now`. The length test and the padded text each ask the
// commands again on the same now, so the result equals taking the value once: 0..9 gain a
// leading "0", 10 and above stay as they are.
OwnedText TwoDigitText(std::int32_t partCommand, const rtabi::TypedValue& now)
{
    OwnedText text = PartText(partCommand, now);
    const OwnedText measured = PartText(partCommand, now);
    const std::int32_t length = runtime::IntOf(
        RunCommand(kCoreLibrary, runtime::kTextLength, {runtime::TextValue(measured ? measured.get() : "")}));
    if (length == 1) {
        const OwnedText digit = PartText(partCommand, now);
        text.reset(ConcatTexts({"0", digit.get()}));
    }
    return text;
}

void WriteCaption(rtabi::UnitId label, const char* caption)
{
    runtime::WriteUnitProperty(kStartWindow, label, kLabelCaption, kWholeValue, runtime::TextValue(caption));
}

OwnedText ReadText(rtabi::UnitId unit, runtime::PropertyIndex index)
{
    return OwnedText(runtime::TextOf(runtime::ReadUnitProperty(kStartWindow, unit, index, kWholeValue)));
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

constexpr const char* kNoWeekday = "\xbf\xd5";   // 空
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
    const OwnedText weekday(runtime::TextOf(RunCommand(kCoreLibrary, runtime::kToText, {weekdayNumber})));
    const OwnedText month = TwoDigitText(runtime::kMonthOf, now);
    const OwnedText day = TwoDigitText(runtime::kDayOf, now);
    const OwnedText hour = TwoDigitText(runtime::kHourOf, now);
    const OwnedText minute = TwoDigitText(runtime::kMinuteOf, now);
    const OwnedText second = TwoDigitText(runtime::kSecondOf, now);

    {
        const OwnedText time(ConcatTexts({hour.get(), ":", minute.get()}));
        WriteCaption(kTimeLabel, time.get());
    }
    WriteCaption(kSecondsLabel, second.get());

    // The lunar names of today; empty names still leave the two line breaks, so the weekday stays
    // on the third line.
    KeepLunarUnitOnTheDayOf(now);
    {
        const OwnedText monthName = ReadText(kMonthCalendar, kLunarMonthName);
        const OwnedText dayName = ReadText(kMonthCalendar, kLunarDayName);
        const OwnedText lunarLines(ConcatTexts({monthName.get(), dayName.get(), "\r\n\r\n"}));
        WriteCaption(kDateLabel, lunarLines.get());
    }

    // The date block is written twice: the weekday line is appended to the caption read back
    // from the label. The label repaints only after the handler returns, so only the second text
    // is ever seen.
    const char* numeral = WeekdayNumeral(weekday.get());
    const OwnedText lunarCaption = ReadText(kDateLabel, kLabelCaption);
    const OwnedText dateBlock(
        ConcatTexts({lunarCaption.get(), kWeekPrefix, numeral, " ", month.get(), "-", day.get(), "\r\n"}));
    WriteCaption(kDateLabel, dateBlock.get());
}

}  // namespace widget
