// The widget's handlers on its own start window, loaded by the runtime with the real unit types
// and the real lunar unit, at fixed moments of a replaceable clock. Events are raised the way the
// runtime raises them (timer tick, zone clicks), so the template's bindings are exercised too.
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"
#include "platform/ole_date.h"
#include "runtime/app/application.h"
#include "runtime/core/commands.h"
#include "runtime/core/events.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/x11/window_opacity.h"
#include "widget/assets/pictures.h"
#include "widget/opacity_control.h"
#include "widget/program.h"
#include "widget/program_entry.h"
#include "widget/start_window.h"

namespace {

platform::DATE At(int year, int month, int day, int hour, int minute, int second)
{
    return *platform::MakeDate(year, month, day, hour, minute, second);
}

// The runtime's clock and the lunar unit's creation day: Saturday 10 April 2021, lunar 二月廿九.
const platform::DATE kStartMoment = At(2021, 4, 10, 9, 5, 7);
platform::DATE g_now = kStartMoment;

// Every call of the window-opacity command: (window handle, level).
std::vector<std::pair<std::int32_t, std::int32_t>> g_applied;

void RecordTransparency(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* arguments)
{
    ASSERT_EQ(count, 2);
    g_applied.emplace_back(runtime::IntOf(arguments[0]), runtime::IntOf(arguments[1]));
    *result = {};
}

std::string ReadText(rtabi::WindowId window, rtabi::UnitId unit, runtime::PropertyIndex index)
{
    const rtabi::TypedValue value = runtime::ReadUnitProperty(window, unit, index, -1);
    std::string text(runtime::TextView(runtime::TextOf(value)));
    runtime::RuntimeFree(runtime::TextOf(value));
    return text;
}

std::int32_t ReadInt(rtabi::WindowId window, rtabi::UnitId unit, runtime::PropertyIndex index)
{
    return runtime::IntOf(runtime::ReadUnitProperty(window, unit, index, -1));
}

// A label's caption, decoded from GBK, so that every expected text below is written as it reads.
std::string Caption(rtabi::UnitId label)
{
    return platform::GbkToUtf8(ReadText(widget::kStartWindow, label, widget::kLabelCaption));
}

// The top-level window of the loaded start window, the one the opacity applies to.
wxTopLevelWindow& StartFrame()
{
    runtime::LoadedUnit* window = runtime::FindUnit(widget::kStartWindow, widget::kWindowUnit);
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window->unit->Window()));
    EXPECT_NE(frame, nullptr);
    return *frame;
}

// The window as it is before its creation handler runs: the same definition under another id
// and without bindings.
constexpr rtabi::WindowId kUncompletedWindow = 0x52010002;

runtime::WindowTemplate UncompletedTemplate()
{
    runtime::WindowTemplate copy = widget::StartWindowTemplate();
    copy.id = kUncompletedWindow;
    copy.bindings = {};
    return copy;
}

class WidgetHandlers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const runtime::WindowTemplate uncompleted = UncompletedTemplate();
        static const std::array<const runtime::WindowTemplate*, 2> windows = {&widget::StartWindowTemplate(),
                                                                              &uncompleted};
        static const runtime::ProgramDefinition program = {.libraries = widget::DeskClockProgram().libraries,
                                                           .windows = windows};

        runtime::InstallGuiRuntime();
        runtime::SetProgram(program);
        platform::SetLocalClock([] { return g_now; });
        runtime::RuntimeInit();
        runtime::LoadStartWindow(widget::kStartWindow);
        // What OnStartWindowCreated left, before any test changes it.
        s_startCaptions = {Caption(widget::kTimeLabel), Caption(widget::kSecondsLabel),
                           Caption(widget::kDateLabel)};
        s_startOpacityLevel = widget::opacityLevel;
        s_startOpacityProperty = runtime::WindowOpacityProperty(StartFrame());
        // From here on the opacity command only records what it is asked to do.
        runtime::RegisterCommand(runtime::kApplicationInterfaceLibrary, runtime::kSetWindowTransparency,
                                 RecordTransparency);
    }

    void SetUp() override
    {
        g_now = kStartMoment;
        g_applied.clear();
        widget::opacityLevel = 255;  // as after start-up
    }

    static void Click(rtabi::UnitId zone) { runtime::RaiseEvent(widget::kStartWindow, zone, 0); }

    static std::vector<std::int32_t> AppliedLevels()
    {
        std::vector<std::int32_t> levels;
        for (const auto& [handle, level] : g_applied) {
            levels.push_back(level);
        }
        return levels;
    }

    static inline std::array<std::string, 3> s_startCaptions;
    static inline std::int32_t s_startOpacityLevel = 0;
    static inline std::int64_t s_startOpacityProperty = 0;
};

TEST_F(WidgetHandlers, StartUpShowsTheMomentOfStartInTheThreeLabels)
{
    EXPECT_EQ(s_startCaptions[0], "09:05");
    EXPECT_EQ(s_startCaptions[1], "07");
    EXPECT_EQ(s_startCaptions[2], "二月廿九\r\n\r\n周六 04-10\r\n");
}

TEST_F(WidgetHandlers, StartUpStartsTheTimerAnimationAndLabelColoursButAppliesNoOpacity)
{
    using namespace widget;
    EXPECT_EQ(ReadInt(kStartWindow, kClockTimer, kTimerInterval), 1000);
    for (const rtabi::UnitId label : {kTimeLabel, kSecondsLabel, kDateLabel}) {
        EXPECT_EQ(static_cast<platform::Colour>(ReadInt(kStartWindow, label, kLabelBackgroundColour)),
                  FaceColour);
    }
    const rtabi::TypedValue picture =
        runtime::ReadUnitProperty(kStartWindow, kPictureBox, kPictureBoxPicture, -1);
    const auto bytes = runtime::ByteDataBytes(runtime::AddressOf(picture));
    const auto animation = widget::pictures::AstronautAnimation();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), animation.begin(), animation.end()));
    runtime::RuntimeFree(runtime::AddressOf(picture));
    EXPECT_EQ(s_startOpacityLevel, 255);
    EXPECT_EQ(s_startOpacityProperty, -1) << "the window was given an opacity at start-up";
}

TEST_F(WidgetHandlers, BeforeItsCreationHandlerTheWindowHoldsTheDefinitionsValues)
{
    runtime::LoadStartWindow(kUncompletedWindow);
    EXPECT_EQ(ReadText(kUncompletedWindow, widget::kTimeLabel, widget::kLabelCaption), "11:11");
    EXPECT_EQ(ReadText(kUncompletedWindow, widget::kSecondsLabel, widget::kLabelCaption), "00");
    EXPECT_EQ(ReadText(kUncompletedWindow, widget::kDateLabel, widget::kLabelCaption), "");
    EXPECT_EQ(ReadInt(kUncompletedWindow, widget::kClockTimer, widget::kTimerInterval), 0);
}

TEST_F(WidgetHandlers, EachTickShowsTheMomentOfTheTickWithThatDaysLunarNames)
{
    struct Row {
        platform::DATE now;
        const char* time;
        const char* seconds;
        const char* dateBlock;
    };
    // In the order of the ticks: the lunar names follow each new day, across midnight and into a
    // new lunar month (三月初一 on 12 April 2021), and back to an earlier day.
    const Row rows[] = {
        {At(2021, 4, 10, 0, 0, 0), "00:00", "00", "二月廿九\r\n\r\n周六 04-10\r\n"},
        {At(2021, 4, 10, 23, 59, 59), "23:59", "59", "二月廿九\r\n\r\n周六 04-10\r\n"},
        {At(2021, 4, 11, 0, 0, 0), "00:00", "00", "二月三十\r\n\r\n周日 04-11\r\n"},
        {At(2021, 4, 11, 23, 59, 59), "23:59", "59", "二月三十\r\n\r\n周日 04-11\r\n"},
        {At(2021, 4, 12, 0, 0, 0), "00:00", "00", "三月初一\r\n\r\n周一 04-12\r\n"},
        {At(2021, 4, 12, 10, 10, 10), "10:10", "10", "三月初一\r\n\r\n周一 04-12\r\n"},
        {At(2021, 4, 13, 9, 59, 1), "09:59", "01", "三月初二\r\n\r\n周二 04-13\r\n"},
        {At(2021, 4, 14, 12, 0, 9), "12:00", "09", "三月初三\r\n\r\n周三 04-14\r\n"},
        {At(2021, 4, 15, 1, 2, 3), "01:02", "03", "三月初四\r\n\r\n周四 04-15\r\n"},
        {At(2021, 4, 16, 19, 45, 30), "19:45", "30", "三月初五\r\n\r\n周五 04-16\r\n"},
        {At(2021, 4, 17, 20, 21, 22), "20:21", "22", "三月初六\r\n\r\n周六 04-17\r\n"},
        {At(2021, 12, 31, 23, 59, 59), "23:59", "59", "冬月廿八\r\n\r\n周五 12-31\r\n"},
        {At(2022, 1, 1, 8, 0, 0), "08:00", "00", "冬月廿九\r\n\r\n周六 01-01\r\n"},
        {At(2021, 4, 10, 9, 5, 7), "09:05", "07", "二月廿九\r\n\r\n周六 04-10\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dateBlock);
        g_now = row.now;
        runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);
        EXPECT_EQ(Caption(widget::kTimeLabel), row.time);
        EXPECT_EQ(Caption(widget::kSecondsLabel), row.seconds);
        EXPECT_EQ(Caption(widget::kDateLabel), row.dateBlock);
    }
}

// The lunar unit's stored date: the DATE last written to its date property, time of day included.
platform::DATE LunarUnitStoredDate()
{
    const std::vector<std::uint8_t> bytes =
        runtime::FindUnit(widget::kStartWindow, widget::kMonthCalendar)->unit->StoredData();
    lunar::CalendarUnitData data;
    EXPECT_EQ(
        data.LoadFromMemory(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int>(bytes.size())),
        1);
    return data.m_date;
}

TEST_F(WidgetHandlers, TheLunarUnitIsMovedOnlyOnTheFirstTickOfANewDay)
{
    // Ticks through two days: the unit's date is written once a day, with the moment of that
    // day's first tick, and left alone on every later tick of the same day.
    const struct {
        platform::DATE now;
        platform::DATE stored;
    } ticks[] = {
        {At(2021, 6, 1, 23, 59, 58), At(2021, 6, 1, 23, 59, 58)},
        {At(2021, 6, 1, 23, 59, 59), At(2021, 6, 1, 23, 59, 58)},
        {At(2021, 6, 2, 0, 0, 1), At(2021, 6, 2, 0, 0, 1)},
        {At(2021, 6, 2, 0, 0, 2), At(2021, 6, 2, 0, 0, 1)},
        {At(2021, 6, 2, 13, 30, 0), At(2021, 6, 2, 0, 0, 1)},
    };
    for (const auto& tick : ticks) {
        g_now = tick.now;
        runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);
        EXPECT_EQ(LunarUnitStoredDate(), tick.stored) << Caption(widget::kTimeLabel);
    }
}

TEST_F(WidgetHandlers, AClockUpdateFreesEveryTextItMakesOrReceives)
{
    runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);  // settles the labels
    const std::size_t before = runtime::LiveBlockCount();
    for (int second = 0; second < 3; ++second) {
        g_now = At(2021, 12, 31, 23, 59, 57 + second);
        runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);
    }
    EXPECT_EQ(runtime::LiveBlockCount(), before);
}

TEST_F(WidgetHandlers, TheUpperZoneLowersTheOpacityDownToThirtyAndCountsBeyond)
{
    for (int click = 0; click < 10; ++click) {
        Click(widget::kDecreaseOpacityZone);
    }
    // The tenth click makes the counter 5, below the lowest applied level: the window stays at 30.
    EXPECT_EQ(AppliedLevels(), (std::vector<std::int32_t>{230, 205, 180, 155, 130, 105, 80, 55, 30}));
    EXPECT_EQ(widget::opacityLevel, 5);
    Click(widget::kIncreaseOpacityZone);
    EXPECT_EQ(AppliedLevels().back(), 30);
    EXPECT_EQ(AppliedLevels().size(), 10u);
}

TEST_F(WidgetHandlers, ClicksAboveTheTopAreCountedWithoutBeingApplied)
{
    for (int click = 0; click < 3; ++click) {
        Click(widget::kIncreaseOpacityZone);
    }
    EXPECT_EQ(widget::opacityLevel, 330);
    Click(widget::kDecreaseOpacityZone);
    Click(widget::kDecreaseOpacityZone);
    EXPECT_TRUE(g_applied.empty());
    Click(widget::kDecreaseOpacityZone);
    EXPECT_EQ(AppliedLevels(), std::vector<std::int32_t>{255});
}

TEST_F(WidgetHandlers, TheOpacityGoesToTheStartWindowsHandle)
{
    rtabi::TypedValue handle;
    rtabi::TypedValue window =
        runtime::UnitValue(widget::kWindowType, widget::kStartWindow, widget::kWindowUnit);
    runtime::CallCommand(runtime::kCoreLibrary, runtime::kWindowHandleOf, &handle, 1, &window);
    ASSERT_NE(runtime::IntOf(handle), 0);

    Click(widget::kDecreaseOpacityZone);
    ASSERT_EQ(g_applied.size(), 1u);
    EXPECT_EQ(g_applied[0], std::make_pair(runtime::IntOf(handle), 230));
}

TEST_F(WidgetHandlers, OnlyLevelsFromTenToTwoHundredFiftyFiveAreApplied)
{
    struct Row {
        std::int32_t level;
        bool applied;
    };
    // The clicks from 255 never land on either bound, so the bounds are tried here directly.
    const Row rows[] = {
        {std::numeric_limits<std::int32_t>::min(), false},
        {-25, false},
        {0, false},
        {9, false},
        {10, true},
        {11, true},
        {254, true},
        {255, true},
        {256, false},
        {std::numeric_limits<std::int32_t>::max(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        g_applied.clear();
        widget::ApplyOpacity(row.level);
        EXPECT_EQ(AppliedLevels(),
                  row.applied ? std::vector<std::int32_t>{row.level} : std::vector<std::int32_t>{});
    }
}

TEST_F(WidgetHandlers, AFirstClickOnTheLowerZoneChangesNothing)
{
    Click(widget::kIncreaseOpacityZone);
    EXPECT_EQ(widget::opacityLevel, 280);
    EXPECT_TRUE(g_applied.empty());
}

}  // namespace
