#include "widget/start_window.h"

#include <array>
#include <cstdint>
#include <span>

#include "runtime/core/typed_value.h"
#include "runtime/units/log_font.h"
#include "widget/clock_update.h"
#include "widget/opacity_control.h"
#include "widget/picture_data.h"
#include "widget/start_window_handlers.h"

namespace widget {
namespace {

using runtime::BoolValue;
using runtime::IntValue;
using runtime::PropertyValue;
using runtime::TextValue;

// A property by its PropertyIndex, as the definition numbers them.
constexpr runtime::PropertyIndex Property(std::int32_t index)
{
    return runtime::PropertyIndex{index};
}

// A colour value 0x00BBGGRR (or 0xFF000000 for the system's button-face colour) as an int.
constexpr rtabi::TypedValue ColourValue(platform::Colour colour)
{
    return {.low = colour, .high = 0, .type = rtabi::kValueInt};
}

// The two faces of the definition (GBK).
constexpr const char* kLabelFace = "\xce\xa2\xc8\xed\xd1\xc5\xba\xda";  // 微软雅黑
constexpr const char* kZoneFace = "LcdD";  // an outside font; never visible (empty captions)

// Fonts of the definition: width, escapement and orientation 0, not italic, underlined or struck
// out, character set 0, output precision 3, clip precision 2, quality 1.
constexpr runtime::LogFontBlock TimeFont = runtime::MakeLogFontBlock(
    runtime::LogFont{.height = -48, .weight = 400, .pitchAndFamily = 34}.Face(kLabelFace));
constexpr runtime::LogFontBlock SecondsFont = runtime::MakeLogFontBlock(
    runtime::LogFont{.height = -20, .weight = 400, .pitchAndFamily = 34}.Face(kLabelFace));
// Pitch and family 82: variable pitch, decorative family.
constexpr runtime::LogFontBlock ZoneFont = runtime::MakeLogFontBlock(
    runtime::LogFont{.height = -48, .weight = 400, .pitchAndFamily = 82}.Face(kZoneFace));

// Tooltips of the two zones (GBK). The upper zone makes the window more transparent, so its tip
// says so; the lower zone's tip is the definition's own.
constexpr const char* kUpperZoneTip = "\xcc\xe1\xb8\xdf\xcd\xb8\xc3\xf7\xb6\xc8";  // 提高透明度
constexpr const char* kLowerZoneTip = "\xbd\xb5\xb5\xcd\xcd\xb8\xc3\xf7\xb6\xc8";  // 降低透明度

// Properties of 窗口_clock. Properties left to their defaults: background sound (13) and icon
// (20), none. Every property list here takes its size from its rows: a fixed size with a row
// missing would add an empty row, a write of 0 to property 0 (the unit's left edge).
std::span<const PropertyValue> WindowProperties()
{
    static const auto properties = std::to_array<PropertyValue>({
        {.index = Property(8), .value = TextValue("")},  // title
        {.index = Property(9), .value = IntValue(2)},    // border: fixed dialog frame
        {.index = Property(10), .value = ColourValue(platform::kDefaultColour)},         // background colour
        {.index = Property(11), .value = runtime::ByteDataValue(FaceBackgroundData())},  // back picture
        {.index = Property(12), .value = IntValue(2)},       // back picture centred, scaled to fit
        {.index = Property(15), .value = BoolValue(false)},  // control box
        {.index = Property(16), .value = BoolValue(false)},  // maximise box
        {.index = Property(17), .value = BoolValue(true)},   // minimise box
        {.index = Property(18), .value = IntValue(1)},       // start position: centred on the screen
        {.index = Property(19), .value = BoolValue(true)},   // movable
        {.index = Property(21), .value = BoolValue(false)},  // Enter moves the focus
        {.index = Property(22), .value = BoolValue(true)},   // Esc closes the window
        {.index = Property(23), .value = BoolValue(false)},  // F1 opens the help file
        {.index = Property(24), .value = TextValue("")},     // help file
        {.index = Property(25), .value = IntValue(0)},       // help context
        {.index = Property(26), .value = BoolValue(false)},  // shown in the taskbar
        {.index = Property(27), .value = BoolValue(true)},   // drag from anywhere
        {.index = Property(28), .value = IntValue(0)},       // built-in shape: none
        {.index = Property(29), .value = BoolValue(false)},  // always on top
    });
    return properties;
}

// Properties of the two click zones, apart from the tooltip. Left to their defaults: the three
// state pictures (15, 17, 19) and the two sounds (31, 32), none.
auto ZoneProperties(const char* tooltip)
{
    return std::to_array<PropertyValue>({
        {.index = Property(8), .value = IntValue(0)},        // style: flat, no 3-D edge
        {.index = Property(9), .value = BoolValue(false)},   // toggle behaviour
        {.index = Property(13), .value = BoolValue(false)},  // frame while the mouse is over it
        {.index = Property(14), .value = BoolValue(false)},  // focus rectangle
        {.index = Property(21), .value = runtime::ByteDataValue(ZoneFont.Address())},
        {.index = Property(22), .value = TextValue("")},            // caption
        {.index = Property(24), .value = ColourValue(FaceColour)},  // text and background colour of the
        {.index = Property(25), .value = ColourValue(FaceColour)},  // three button states
        {.index = Property(26), .value = ColourValue(FaceColour)},
        {.index = Property(27), .value = ColourValue(FaceColour)},
        {.index = Property(28), .value = ColourValue(FaceColour)},
        {.index = Property(29), .value = ColourValue(FaceColour)},
        {.index = Property(33), .value = TextValue(tooltip)},
        {.index = Property(34), .value = BoolValue(false)},  // default button
    });
}

// Properties of a label, in the order they are written. Left to their defaults: the background
// picture (18), none, and for 标签_day the font (15), none: the system's default GUI font.
class LabelProperties {
public:
    LabelProperties(const char* caption, const runtime::LogFontBlock* font, std::int32_t horizontalAlignment,
                    bool wordWrap)
    {
        Add(Property(8), TextValue(caption));
        Add(Property(9), IntValue(0));   // text effect: plain
        Add(Property(10), IntValue(0));  // border: none
        if (font != nullptr) {
            Add(Property(15), runtime::ByteDataValue(font->Address()));
        }
        Add(Property(16), ColourValue(0));                         // text colour: black
        Add(Property(17), ColourValue(platform::kDefaultColour));  // FaceColour from start-up on
        Add(Property(20), IntValue(0));                            // gradient: none
        Add(Property(24), IntValue(horizontalAlignment));          // 0 left, 1 centre
        Add(Property(25), BoolValue(wordWrap));
        Add(Property(26), IntValue(1));  // vertical alignment: centre (not used with word wrap)
    }

    std::span<const PropertyValue> Values() const { return {m_values.data(), m_count}; }

private:
    void Add(runtime::PropertyIndex index, rtabi::TypedValue value)
    {
        m_values.at(m_count++) = {.index = index, .value = value};
    }

    std::array<PropertyValue, 10> m_values{};
    std::size_t m_count = 0;
};

}  // namespace

const runtime::WindowTemplate& StartWindowTemplate()
{
    static const auto upperZone = ZoneProperties(kUpperZoneTip);
    static const auto lowerZone = ZoneProperties(kLowerZoneTip);
    static const LabelProperties timeLabel("11:11", &TimeFont, 1, false);
    static const LabelProperties secondsLabel("00", &SecondsFont, 1, false);
    static const LabelProperties dateLabel("", nullptr, 0, true);
    // The picture (10) is none until OnStartWindowCreated hands over the animation.
    static const auto pictureBox = std::to_array<PropertyValue>({
        {.index = Property(8), .value = IntValue(0)},                            // border: none
        {.index = Property(9), .value = ColourValue(platform::kDefaultColour)},  // background colour
        {.index = Property(11), .value = IntValue(1)},                           // stretched to the whole box
        {.index = Property(12), .value = BoolValue(true)},                       // play animation
    });
    static const auto timer = std::to_array<PropertyValue>({
        {.index = Property(8), .value = IntValue(0)},  // interval in ms: stopped
    });

    using runtime::kUnitTabStop;
    using runtime::kUnitVisible;
    // Definition order: the runtime creates the units in this order after the window, and each
    // lies just below the one before it. 农历月历1 lies right of the 340-pixel client area, out
    // of sight; it has no stored data, so it starts on the day it is created.
    static const std::array<runtime::UnitTemplate, 8> units = {{
        {.id = kIncreaseOpacityZone,
         .type = kImageButtonType,
         .name = "\xb3\xac\xbc\xb6\xb0\xb4\xc5\xa5"
                 "2",  // 超级按钮2
         .left = 56,
         .top = 160,
         .width = 56,
         .height = 40,
         .flags = kUnitVisible | kUnitTabStop,
         .properties = lowerZone},
        {.id = kDecreaseOpacityZone,
         .type = kImageButtonType,
         .name = "\xb3\xac\xbc\xb6\xb0\xb4\xc5\xa5"
                 "1",  // 超级按钮1
         .left = 56,
         .top = 112,
         .width = 56,
         .height = 40,
         .flags = kUnitVisible | kUnitTabStop,
         .properties = upperZone},
        {.id = kTimeLabel,
         .type = kLabelType,
         .name = "\xb1\xea\xc7\xa9_time",  // 标签_time
         .left = 112,
         .top = 100,
         .width = 120,
         .height = 48,
         .flags = kUnitVisible,
         .properties = timeLabel.Values()},
        {.id = kSecondsLabel,
         .type = kLabelType,
         .name = "\xb1\xea\xc7\xa9_time1",  // 标签_time1
         .left = 223,
         .top = 111,
         .width = 48,
         .height = 44,
         .flags = kUnitVisible,
         .properties = secondsLabel.Values()},
        {.id = kMonthCalendar,
         .type = kMonthCalendarType,
         .name = "\xc5\xa9\xc0\xfa\xd4\xc2\xc0\xfa"
                 "1",  // 农历月历1
         .left = 600,
         .top = -24,
         .width = 365,
         .height = 262,
         .flags = kUnitVisible | kUnitTabStop},
        {.id = kDateLabel,
         .type = kLabelType,
         .name = "\xb1\xea\xc7\xa9_day",  // 标签_day
         .left = 224,
         .top = 160,
         .width = 72,
         .height = 48,
         .flags = kUnitVisible,
         .properties = dateLabel.Values()},
        {.id = kPictureBox,
         .type = kPictureBoxType,
         .name = "\xcd\xbc\xc6\xac\xbf\xf2"
                 "1",  // 图片框1
         .left = 128,
         .top = 152,
         .width = 78,
         .height = 78,
         .flags = kUnitVisible,
         .properties = pictureBox},
        {.id = kClockTimer,
         .type = kTimerType,
         .name = "\xca\xb1\xd6\xd3"
                 "1",  // 时钟1
         .left = 272,
         .top = 264,
         .width = 56,
         .height = 56,
         .flags = 0,
         .properties = timer},
    }};
    static const std::array<runtime::EventBinding, 4> bindings = {{
        {.unit = kWindowUnit, .event = 0, .handler = OnStartWindowCreated},      // creation finished
        {.unit = kIncreaseOpacityZone, .event = 0, .handler = IncreaseOpacity},  // click
        {.unit = kDecreaseOpacityZone, .event = 0, .handler = DecreaseOpacity},  // click
        {.unit = kClockTimer, .event = 0, .handler = UpdateClock},               // tick
    }};
    // 窗口_clock: its name field is empty; its stored place (50, 50) gives way to the centred
    // start position.
    static const runtime::WindowTemplate window = {
        .id = kStartWindow,
        .window = {.id = kWindowUnit,
                   .type = kWindowType,
                   .name = "",
                   .left = 50,
                   .top = 50,
                   .width = 340,
                   .height = 341,
                   .flags = kUnitVisible,
                   .properties = WindowProperties()},
        .units = units,
        .bindings = bindings,
    };
    return window;
}

}  // namespace widget
