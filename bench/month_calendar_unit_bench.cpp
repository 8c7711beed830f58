// The month-calendar unit's grid-mode write, as the runtime sends it (request 4, property 5),
// switching between the lunar and the Gregorian grid at every iteration. Two placements: out of
// sight, right of its window's client area as the widget places it, where nothing draws it; and
// in sight, where the selector lists are brought up to date after each switch as the bar's paint
// does (the drawing itself is the toolkit's and comes later).

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include "abi/unit_interface.h"
#include "lunar/ui/month_grid.h"
#include "lunar/unit/month_calendar_unit.h"
#include "platform/local_clock.h"

namespace {

constexpr std::int32_t kGridModeProperty = 5;  // PropertyIndex 13 less the runtime's 8

// 2024-02-10 12:00.
constexpr platform::DATE kToday = 45332.5;

void SwitchModes(benchmark::State& state, int left, bool inSight)
{
    platform::SetLocalClock([] { return kToday; });
    auto* frame = new wxFrame(nullptr, wxID_ANY, "unit", wxPoint(0, 0), wxSize(340, 341));
    frame->Show();
    wxWindow* unit = lunar::CreateMonthCalendarUnit(nullptr, 0, 0, frame, 1000, 0, left, 0, 0, 0, 0x52010001,
                                                    0x16010009, 0, 0);
    if (unit == nullptr) {
        state.SkipWithError("the unit could not be created");
        frame->Destroy();
        return;
    }
    frame->Update();
    std::uint32_t mode = 0;
    for (auto _ : state) {
        mode ^= 1;
        rtabi::PropertyValueCell cell{};
        cell.words.low = mode;
        std::int32_t out = 0;
        lunar::SetMonthCalendarProperty(unit, kGridModeProperty, &cell, &out);
        if (inSight) {
            benchmark::DoNotOptimize(static_cast<lunar::MonthCalendarUnit*>(unit)->m_dialog.YearList());
        }
    }
    frame->Destroy();
    platform::SetLocalClock({});
}

void BM_UnitModeSwitch_OutOfSight(benchmark::State& state)
{
    SwitchModes(state, 600, false);
}
BENCHMARK(BM_UnitModeSwitch_OutOfSight)->Unit(benchmark::kMillisecond);

void BM_UnitModeSwitch_InSight(benchmark::State& state)
{
    SwitchModes(state, 0, true);
}
BENCHMARK(BM_UnitModeSwitch_InSight)->Unit(benchmark::kMillisecond);

}  // namespace
