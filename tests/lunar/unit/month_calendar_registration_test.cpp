// The month-calendar unit type hosted by the runtime: a window template places one visible unit,
// the runtime loads it through the component's library record, reads its lunar names, passes a
// click in the grid on as the unit's events, and the screen shows the grid's colours.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lunar/unit/calendar_unit_data.h"
#include "lunar/unit/month_calendar_library.h"
#include "lunar/unit/month_calendar_unit.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"
#include "runtime/app/application.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/core/window_template.h"
#include "runtime/units/window_unit.h"
#include "tests/support/event_pump.h"

namespace {

constexpr rtabi::WindowId kWindow = 0x52010001;
constexpr rtabi::UnitId kWindowUnit = 0x06010000;
constexpr rtabi::UnitId kCalendar = 0x16015001;

std::vector<int> g_events;  // the calendar's events, as the bound handlers saw them

// The unit's stored data: 2024-02-10 09:00, lunar grid, default text, bar shown.
std::vector<std::uint8_t> StoredRecord()
{
    lunar::CalendarUnitData data;
    data.SetDefaults();
    data.m_date = platform::MakeDate(2024, 2, 10, 9, 0, 0).value();
    platform::GlobalMemoryHandle block = data.SaveToGlobalMemory();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(platform::LockGlobalMemory(block));
    std::vector<std::uint8_t> record(bytes, bytes + platform::GlobalMemorySize(block));
    platform::UnlockGlobalMemory(block);
    platform::FreeGlobalMemory(block);
    return record;
}
const std::vector<std::uint8_t> kStoredData = StoredRecord();

const runtime::UnitTemplate kUnits[] = {
    {.id = kCalendar,
     .type = lunar::kMonthCalendarUnitType,
     .left = 10,
     .top = 10,
     .width = 50,
     .height = 50,
     .flags = runtime::kUnitVisible,
     .storedData = kStoredData},
};
const runtime::EventBinding kBindings[] = {
    {.unit = kCalendar, .event = 0, .handler = [] { g_events.push_back(0); }},
    {.unit = kCalendar, .event = 2, .handler = [] { g_events.push_back(2); }},
};
const runtime::WindowTemplate kTemplate = {
    .id = kWindow,
    .window = {.id = kWindowUnit,
               .type = runtime::kWindowUnitType,
               .left = 0,
               .top = 0,
               .width = 400,
               .height = 300,
               .flags = runtime::kUnitVisible},
    .units = kUnits,
    .bindings = kBindings,
};
const runtime::WindowTemplate* const kWindows[] = {&kTemplate};
// The lunar component is the program's fourth library, as in the widget's own list.
const runtime::LibraryEntry kLibraries[] = {
    {"core", nullptr},
    {"application interface", nullptr},
    {"extended interface", nullptr},
    {"lunar calendar", &lunar::LunarLibraryInfo()},
};

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

using testsupport::PumpFor;

std::string ReadText(std::int32_t index)
{
    const rtabi::TypedValue value =
        runtime::ReadUnitProperty(kWindow, kCalendar, runtime::PropertyIndex{index}, -1);
    const char* text = runtime::TextOf(value);
    std::string utf8 = text != nullptr ? platform::GbkToUtf8(text) : "";
    runtime::RuntimeFree(text);
    return utf8;
}

// The colour at a point of the screen, as the X server holds it.
wxColour ScreenColourAt(const wxImage& screen, wxPoint point)
{
    return wxColour(screen.GetRed(point.x, point.y), screen.GetGreen(point.x, point.y),
                    screen.GetBlue(point.x, point.y));
}

wxImage Screenshot()
{
    wxScreenDC screen;
    const wxSize size = wxGetDisplaySize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxColour FromWindowsColour(platform::Colour colour)
{
    return wxColour(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

class MonthCalendarRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime::ResetRuntimeState();
        platform::SetLocalClock([] { return *platform::MakeDate(2000, 1, 1, 12, 0, 0); });
        runtime::InstallGuiRuntime();
        g_events.clear();
        runtime::SetProgram({.libraries = kLibraries, .windows = kWindows});
        runtime::RuntimeInit();
        runtime::LoadStartWindow(kWindow);
        runtime::LoadedUnit* loaded = runtime::FindUnit(kWindow, kCalendar);
        ASSERT_NE(loaded, nullptr);
        m_unit = dynamic_cast<lunar::MonthCalendarUnit*>(loaded->unit->Window());
        ASSERT_NE(m_unit, nullptr);
        m_frame = runtime::FrameOf(runtime::FindUnit(kWindow, kWindowUnit)->unit->Window());
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return m_unit->IsShownOnScreen(); }));
        PumpFor(150);
    }

    void TearDown() override
    {
        if (runtime::FindWindow(kWindow) != nullptr) {
            m_frame->Destroy();
        }
        PumpFor(20);
        runtime::ResetRuntimeState();
    }

    // The screen point in the middle of the grid cell showing Gregorian (year, month, day), and
    // one 4 pixels inside its top-left corner, clear of its text.
    std::optional<std::pair<wxPoint, wxPoint>> CellPoints(int year, int month, int day) const
    {
        const lunar::MonthGrid& grid = m_unit->m_dialog.Grid();
        for (int index = 0; index < 42; ++index) {
            const lunar::LunarDate& cell = grid.Cell(index).gregorian;
            if (cell.year == year && cell.month == month && cell.day == day) {
                const lunar::Rect rect = grid.GetCellRect(index);
                return std::pair{
                    grid.ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)),
                    grid.ClientToScreen(wxPoint(rect.left + 4, rect.top + 4))};
            }
        }
        return std::nullopt;
    }

    // A mouse event at a screen point, handed to the grid as its window would receive it.
    void SendMouse(wxEventType type, wxPoint screenPoint)
    {
        lunar::MonthGrid& grid = m_unit->m_dialog.Grid();
        wxMouseEvent event(type);
        event.SetPosition(grid.ScreenToClient(screenPoint));
        event.SetEventObject(&grid);
        event.SetId(grid.GetId());
        grid.GetEventHandler()->ProcessEvent(event);
    }

    lunar::MonthCalendarUnit* m_unit = nullptr;
    runtime::TemplateFrame* m_frame = nullptr;
};

TEST_F(MonthCalendarRegistrationTest, RuntimeCreatesTheUnitAndReadsItsLunarNames)
{
    EXPECT_EQ(ReadText(15), "正月");
    EXPECT_EQ(ReadText(16), "初一");
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kCalendar, runtime::PropertyIndex{9}, -1)),
              2024);
    // The unit's own size, whatever the template gave.
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kCalendar, runtime::PropertyIndex{2}, -1)),
              365);
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kCalendar, runtime::PropertyIndex{3}, -1)),
              262);
    // The first date change came while the window loaded: no handler saw it, its text is set.
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(ReadText(26), "甲辰年(龙)正月初一 2024-2-10");
}

TEST_F(MonthCalendarRegistrationTest, ClickInTheGridRaisesDateChangedThenClicked)
{
    const auto points = CellPoints(2024, 2, 20);
    ASSERT_TRUE(points.has_value());
    // The press goes to the grid as window events rather than through the shared pointer, which
    // other programs on the test screen may be moving at the same time.
    SendMouse(wxEVT_MOTION, points->first);
    SendMouse(wxEVT_LEFT_DOWN, points->first);
    SendMouse(wxEVT_LEFT_UP, points->first);
    ASSERT_TRUE(PumpUntil([] { return g_events.size() >= 2; }));
    PumpFor(50);
    EXPECT_EQ(g_events, (std::vector<int>{2, 0}));
    EXPECT_EQ(ReadText(15), "正月");
    EXPECT_EQ(ReadText(16), "十一");
    EXPECT_EQ(ReadText(26), "甲辰年(龙)正月十一 2024-2-20");

    // Once the mouse has left, the clicked day shows as the marked day and the others keep their
    // colours. Another program's window may lie over ours for a moment: raise ours and look again.
    SendMouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    const lunar::MonthGrid& grid = m_unit->m_dialog.Grid();
    const auto ordinary = CellPoints(2024, 2, 21);
    ASSERT_TRUE(ordinary.has_value());
    const lunar::Rect cell = grid.GetCellRect(8);
    struct Expected {
        const char* what;
        wxPoint point;
        wxColour colour;
    };
    const Expected expected[] = {
        {"marked day", points->second, FromWindowsColour(grid.MarkedColour())},
        {"ordinary day", ordinary->second, FromWindowsColour(grid.CellColour())},
        {"selector bar", m_unit->GetScreenPosition() + wxPoint(170, 2), wxColour(134, 138, 182)},
        {"grid header", grid.GetScreenPosition() + wxPoint(2, 2), FromWindowsColour(grid.BarColour())},
        {"line between cells", grid.ClientToScreen(wxPoint(cell.left, cell.top + 10)),
         FromWindowsColour(grid.LineColour())},
    };
    auto allMatch = [&](const wxImage& screen) {
        for (const Expected& e : expected) {
            if (ScreenColourAt(screen, e.point) != e.colour) {
                return false;
            }
        }
        return true;
    };
    wxImage screen;
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_frame->Raise();
        m_unit->Refresh();
        m_unit->Update();
        PumpFor(100);
        screen = Screenshot();
        if (allMatch(screen)) {
            break;
        }
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(ScreenColourAt(screen, e.point), e.colour);
    }
}

}  // namespace
