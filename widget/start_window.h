// The widget's start window `窗口_clock` and its eight units, as the runtime's window template
// holds them, and the identities and values the handlers address them by.
#pragma once

#include <cstdint>

#include "abi/values.h"
#include "platform/colour.h"
#include "runtime/core/property_index.h"
#include "runtime/core/window_template.h"

namespace widget {

// The start window, and the same window seen as one of its own units (for the commands that
// take a unit: the window outline and the window handle).
inline constexpr rtabi::WindowId kStartWindow = 0x52010001;
inline constexpr rtabi::UnitId kWindowUnit = 0x06010000;

// Unit types, (library number << 16) | type number.
inline constexpr rtabi::UnitTypeId kWindowType = 0x00010001;
inline constexpr rtabi::UnitTypeId kLabelType = 0x0001000a;
inline constexpr rtabi::UnitTypeId kPictureBoxType = 0x00010006;
inline constexpr rtabi::UnitTypeId kTimerType = 0x00010020;
inline constexpr rtabi::UnitTypeId kImageButtonType = 0x00030001;
inline constexpr rtabi::UnitTypeId kMonthCalendarType = 0x0004000b;

// The units of the window (all in kStartWindow).
inline constexpr rtabi::UnitId kIncreaseOpacityZone = 0x1601594b;  // 超级按钮2, the lower zone: more opaque
inline constexpr rtabi::UnitId kDecreaseOpacityZone =
    0x1601592a;                                             // 超级按钮1, the upper zone: more transparent
inline constexpr rtabi::UnitId kTimeLabel = 0x16012c85;     // 标签_time: hours and minutes
inline constexpr rtabi::UnitId kSecondsLabel = 0x16012c86;  // 标签_time1: seconds
inline constexpr rtabi::UnitId kMonthCalendar = 0x16015903;  // 农历月历1, out of sight
inline constexpr rtabi::UnitId kDateLabel = 0x16012c8a;      // 标签_day: the date block
inline constexpr rtabi::UnitId kPictureBox = 0x16012c84;     // 图片框1: the animation
inline constexpr rtabi::UnitId kClockTimer = 0x16012c7c;     // 时钟1: the one-second tick

// Properties the handlers use, by PropertyIndex: a unit type's own property n is at 8 + n.
inline constexpr runtime::PropertyIndex kLabelCaption =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{0});  // text
inline constexpr runtime::PropertyIndex kLabelBackgroundColour =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{9});  // colour value
inline constexpr runtime::PropertyIndex kTimerInterval =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{0});  // milliseconds, 0 = stopped
inline constexpr runtime::PropertyIndex kPictureBoxPicture =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{2});  // byte data
inline constexpr runtime::PropertyIndex kLunarUnitDate =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{0});  // DATE
inline constexpr runtime::PropertyIndex kLunarMonthName =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{7});  // text
inline constexpr runtime::PropertyIndex kLunarDayName =
    runtime::ToPropertyIndex(runtime::OwnPropertyIndex{8});  // text

// The element selector of every property read and write here: the whole value.
inline constexpr std::int32_t kWholeValue = -1;

// The light blue-grey fill of the watch face (red 223, green 230, blue 240): the labels'
// background from start-up on, and every colour of the two click zones.
inline constexpr platform::Colour FaceColour = 0xF0E6DF;
static_assert(FaceColour == platform::MakeColour(223, 230, 240));

// The template of 窗口_clock: the window, then its units in definition order (the first lies on
// top), with their property values and the four event bindings.
const runtime::WindowTemplate& StartWindowTemplate();

}  // namespace widget
