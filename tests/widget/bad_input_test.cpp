// Out-of-range and malformed property writes to every unit type of the widget's start window,
// through the runtime the way a program writes them: a table of cases, each with a clear outcome
// (the value kept as written, taken as the property's type takes it, or refused with the old value
// kept). None of them may crash the widget, lose what was there or leave a text behind: after the
// table the clock update still writes the right texts and the runtime heap holds what it held.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/local_clock.h"
#include "platform/ole_date.h"
#include "runtime/app/application.h"
#include "runtime/core/commands.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/units/picture_box_unit.h"
#include "widget/clock_update.h"
#include "widget/program.h"
#include "widget/start_window.h"

namespace {

using namespace widget;
using Bytes = std::vector<std::uint8_t>;
using Written = std::variant<std::int32_t, std::string, Bytes, double>;  // int, text, bytes, DATE

// Saturday 10 April 2021 09:05:07, lunar 二月廿九.
const platform::DATE kMoment = *platform::MakeDate(2021, 4, 10, 9, 5, 7);

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
const std::string kInvalidGbk = "\x81\xff\xfe\x80\x81";  // lead bytes without valid trails
const Bytes kJunk = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3};  // PNG signature, no chunks
const Bytes kShortFontRecord = {1, 2, 3};                                    // far shorter than a font record

// A 60-byte GIF whose screen is 8192 x 8192 and whose three frames are one pixel each.
Bytes HugeScreenGif()
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    constexpr std::array<std::uint8_t, 15> kFrame = {0x2C, 0,    0,    0,    0,    1,    0,   1,
                                                     0,    0x00, 0x02, 0x02, 0x44, 0x01, 0x00};
    for (int i = 0; i < 3; ++i) {
        for (const std::uint8_t byte : kFrame) {
            gif.push_back(byte);
        }
    }
    gif.push_back(0x3B);
    return gif;
}

// What a read gives back, in comparable form.
struct ReadBack {
    std::int32_t number = 0;
    std::string bytes{};  // a text's or byte data's bytes, or a DATE's 8 bytes
    friend bool operator==(const ReadBack&, const ReadBack&) = default;
    friend void PrintTo(const ReadBack& value, std::ostream* out)
    {
        *out << value.number << " / " << testing::PrintToString(value.bytes);
    }
};

ReadBack Read(rtabi::UnitId unit, runtime::PropertyIndex index)
{
    const rtabi::TypedValue value = runtime::ReadUnitProperty(kStartWindow, unit, index, -1);
    ReadBack result;
    if (value.type == rtabi::kValueText) {
        result.bytes = std::string(runtime::TextView(runtime::TextOf(value)));
        runtime::RuntimeFree(runtime::TextOf(value));
    } else if (value.type == rtabi::kValueByteData) {
        const auto bytes = runtime::ByteDataBytes(runtime::AddressOf(value));
        result.bytes.assign(bytes.begin(), bytes.end());
        runtime::RuntimeFree(runtime::AddressOf(value));
    } else if (value.type == rtabi::kValueDateTime) {
        const platform::DATE date = runtime::DateOf(value);
        result.bytes.assign(reinterpret_cast<const char*>(&date), sizeof date);
    } else {
        result.number = runtime::IntOf(value);
    }
    return result;
}

// What a read gives after `written` was kept as it is.
ReadBack AsKept(const Written& written)
{
    ReadBack result;
    if (const auto* number = std::get_if<std::int32_t>(&written)) {
        result.number = *number;
    } else if (const auto* text = std::get_if<std::string>(&written)) {
        result.bytes = *text;
    } else if (const auto* bytes = std::get_if<Bytes>(&written)) {
        result.bytes.assign(bytes->begin(), bytes->end());
    } else {
        const double date = std::get<double>(written);
        result.bytes.assign(reinterpret_cast<const char*>(&date), sizeof date);
    }
    return result;
}

// Writes through the runtime; texts and byte data are the caller's, freed after the write.
void Write(rtabi::UnitId unit, runtime::PropertyIndex index, const Written& written)
{
    rtabi::TypedValue value{};
    void* owned = nullptr;
    if (const auto* number = std::get_if<std::int32_t>(&written)) {
        value = runtime::IntValue(*number);
    } else if (const auto* text = std::get_if<std::string>(&written)) {
        owned = runtime::NewText(*text);
        value = runtime::TextValue(static_cast<const char*>(owned));
    } else if (const auto* bytes = std::get_if<Bytes>(&written)) {
        owned = runtime::NewByteData(*bytes);
        value = runtime::ByteDataValue(owned);
    } else {
        value = runtime::DateValue(std::get<double>(written));
    }
    runtime::WriteUnitProperty(kStartWindow, unit, index, -1, value);
    runtime::RuntimeFree(owned);
}

enum class Outcome {
    Kept,       // reads back as written
    Becomes,    // reads back as `becomes` (the property's type took the value its way)
    Unchanged,  // refused: reads back what it read before
};

struct Case {
    const char* what;
    rtabi::UnitId unit;
    std::int32_t index;  // PropertyIndex
    Written written;
    Outcome outcome;
    std::int32_t becomes = 0;
};

class BadInput : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        runtime::InstallGuiRuntime();
        runtime::SetProgram(DeskClockProgram());
        platform::SetLocalClock([] { return kMoment; });
        runtime::RuntimeInit();
        runtime::LoadStartWindow(kStartWindow);
        // The clock's one-second tick would rewrite the labels between a write and its read-back
        // on a slow run; the cases below drive every unit by hand.
        Write(kClockTimer, kTimerInterval, 0);
        wxTheApp->Yield(true);
    }

    static void Check(const Case& c)
    {
        SCOPED_TRACE(c.what);
        const runtime::PropertyIndex index{c.index};
        const ReadBack before = Read(c.unit, index);
        Write(c.unit, index, c.written);
        wxTheApp->Yield(true);  // the unit repaints with what it was given
        const ReadBack after = Read(c.unit, index);
        switch (c.outcome) {
        case Outcome::Kept: EXPECT_EQ(after, AsKept(c.written)); break;
        case Outcome::Becomes: EXPECT_EQ(after, ReadBack{.number = c.becomes}); break;
        case Outcome::Unchanged: EXPECT_EQ(after, before); break;
        }
        ASSERT_NE(runtime::FindWindow(kStartWindow), nullptr);
    }

    static const runtime::PictureBoxWindow& PictureBox()
    {
        const runtime::LoadedUnit* loaded = runtime::FindUnit(kStartWindow, kPictureBox);
        return dynamic_cast<const runtime::PictureBoxWindow&>(*loaded->unit->Window());
    }
};

TEST_F(BadInput, CommonPropertiesOfEveryUnitType)
{
    const rtabi::UnitId units[] = {kWindowUnit, kTimeLabel,           kPictureBox,
                                   kClockTimer, kIncreaseOpacityZone, kMonthCalendar};
    for (const rtabi::UnitId unit : units) {
        SCOPED_TRACE(testing::Message() << "unit " << std::hex << unit);
        const ReadBack left = Read(unit, runtime::kPropertyLeft);
        const ReadBack top = Read(unit, runtime::kPropertyTop);
        const Case cases[] = {
            {"left far off the screen", unit, 0, -30000, Outcome::Kept},
            {"top far off the screen", unit, 1, 30000, Outcome::Kept},
            {"tag of invalid GBK", unit, 4, kInvalidGbk, Outcome::Kept},
            {"visible as 7", unit, 5, 7, Outcome::Becomes, 1},
            {"visible again", unit, 5, 1, Outcome::Becomes, 1},
            {"disabled as -1", unit, 6, -1, Outcome::Becomes, 1},
            {"enabled again", unit, 6, 0, Outcome::Becomes, 0},
            {"mouse pointer of junk bytes", unit, 7, kJunk, Outcome::Kept},
        };
        for (const Case& c : cases) {
            Check(c);
        }
        // A unit inside the window keeps any position; the window's own position is the X
        // server's, which holds 16 bits.
        if (unit != kWindowUnit) {
            Check({"left at the smallest int", unit, 0, kIntMin, Outcome::Kept});
            Check({"top at the largest int", unit, 1, kIntMax, Outcome::Kept});
        }
        Write(unit, runtime::kPropertyLeft, left.number);
        Write(unit, runtime::kPropertyTop, top.number);
    }
}

TEST_F(BadInput, OwnPropertiesOfEveryUnitType)
{
    const std::string longCaption(100'000, 'x');
    const Case cases[] = {
        // Labels (标签_time).
        {"label caption of invalid GBK", kTimeLabel, 8, kInvalidGbk, Outcome::Kept},
        {"label caption of 100,000 bytes", kTimeLabel, 8, longCaption, Outcome::Kept},
        {"label font record of 3 bytes", kTimeLabel, 15, kShortFontRecord, Outcome::Kept},
        {"label text colour 0xFFFFFFFF", kTimeLabel, 16, -1, Outcome::Kept},
        {"label back colour with a stray high byte", kTimeLabel, 17, 0x7F123456, Outcome::Kept},
        // The picture box (图片框1).
        {"picture of junk bytes", kPictureBox, 10, kJunk, Outcome::Kept},
        {"picture claiming an 8192 x 8192 screen", kPictureBox, 10, HugeScreenGif(), Outcome::Kept},
        {"display mode 99", kPictureBox, 11, 99, Outcome::Kept},
        {"animate as 5", kPictureBox, 12, 5, Outcome::Becomes, 1},
        // The timer (时钟1): a negative interval counts as 0 and stops it.
        {"timer interval -1000", kClockTimer, 8, -1000, Outcome::Becomes, 0},
        {"timer interval at the largest int", kClockTimer, 8, kIntMax, Outcome::Kept},
        // An image button (超级按钮2): a negative pick-list value is taken as 0.
        {"button style -1", kIncreaseOpacityZone, 8, -1, Outcome::Becomes, 0},
        {"button picture of junk bytes", kIncreaseOpacityZone, 15, kJunk, Outcome::Kept},
        {"button font record of 3 bytes", kIncreaseOpacityZone, 21, kShortFontRecord, Outcome::Kept},
        {"button caption of invalid GBK", kIncreaseOpacityZone, 22, kInvalidGbk, Outcome::Kept},
        // The window.
        {"window title of invalid GBK", kWindowUnit, 8, kInvalidGbk, Outcome::Kept},
        {"window border style -1", kWindowUnit, 9, -1, Outcome::Becomes, 0},
        {"window back picture of junk bytes", kWindowUnit, 11, kJunk, Outcome::Kept},
        {"window back picture mode 99", kWindowUnit, 12, 99, Outcome::Kept},
        {"window start position 7", kWindowUnit, 18, 7, Outcome::Kept},
        {"window Esc-closes as 9", kWindowUnit, 22, 9, Outcome::Becomes, 1},
        // The lunar month calendar (农历月历1): dates it cannot show are refused.
        {"calendar date NaN", kMonthCalendar, 8, std::nan(""), Outcome::Unchanged},
        {"calendar date +infinity", kMonthCalendar, 8, HUGE_VAL, Outcome::Unchanged},
        {"calendar date -1e308", kMonthCalendar, 8, -1e308, Outcome::Unchanged},
        {"calendar lunar year -1", kMonthCalendar, 9, -1, Outcome::Unchanged},
        {"calendar lunar month 13", kMonthCalendar, 10, 13, Outcome::Unchanged},
        {"calendar lunar day 0", kMonthCalendar, 11, 0, Outcome::Unchanged},
        {"calendar leap flag 7", kMonthCalendar, 12, 7, Outcome::Becomes, 0},
        {"calendar grid mode -5", kMonthCalendar, 13, -5, Outcome::Becomes, 0},
        {"calendar format of invalid GBK", kMonthCalendar, 25, kInvalidGbk, Outcome::Kept},
        {"calendar selector bar -9", kMonthCalendar, 29, -9, Outcome::Becomes, 1},
    };
    for (const Case& c : cases) {
        Check(c);
    }
    // Neither bad picture is shown, and the huge one was refused without decoding it whole.
    EXPECT_TRUE(PictureBox().Shown().IsEmpty());
}

TEST_F(BadInput, AfterTheBadWritesTheClockUpdateStillWritesItsTextsAndLeavesNoneBehind)
{
    const std::size_t liveBlocks = runtime::LiveBlockCount();
    UpdateClock();
    wxTheApp->Yield(true);
    EXPECT_EQ(Read(kTimeLabel, kLabelCaption).bytes, "09:05");
    EXPECT_EQ(Read(kSecondsLabel, kLabelCaption).bytes, "07");
    // The lunar names come from the unit, which kept its date through the refused writes.
    EXPECT_EQ(Read(kDateLabel, kLabelCaption).bytes,
              "\xb6\xfe\xd4\xc2\xd8\xa5\xbe\xc5\r\n\r\n\xd6\xdc\xc1\xf9 04-10\r\n");  // 二月廿九 周六
    EXPECT_EQ(runtime::LiveBlockCount(), liveBlocks);
}

}  // namespace
