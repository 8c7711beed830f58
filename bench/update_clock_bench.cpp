// One clock update on the loaded start window: the runtime's clock read and split, the captions
// of the three labels written, the lunar unit's month and day names read. The clock moves one
// second per call, so every call writes new texts as the timer's calls do.
// BM_ClockTickWithRepaint is the tick as the user pays for it: the timer's event raised as the
// timer raises it, then the event loop, waiting as the widget's loop waits, until the repaint it
// causes has drawn the labels' pixels (the animation and the clock's own timer stand still); the
// CPU column
// is what the widget's process spends. Its label_paints counter says how many labels were painted
// a tick.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/local_clock.h"
#include "platform/ole_date.h"
#include "runtime/app/application.h"
#include "runtime/core/commands.h"
#include "runtime/core/events.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "widget/clock_update.h"
#include "widget/program.h"
#include "widget/start_window.h"

namespace {

// 2024-02-10 08:00:00, lunar New Year's day.
const platform::DATE kStartMoment = *platform::MakeDate(2024, 2, 10, 8, 0, 0);
constexpr platform::DATE kOneSecond = 1.0 / 86400.0;
platform::DATE g_now = kStartMoment;

// The runtime and the start window, loaded once for all the runs the benchmark makes.
void LoadStartWindowOnce()
{
    static const bool loaded = [] {
        runtime::InstallGuiRuntime();
        runtime::SetProgram(widget::DeskClockProgram());
        platform::SetLocalClock([] { return g_now; });
        runtime::RuntimeInit();
        runtime::LoadStartWindow(widget::kStartWindow);
        return true;
    }();
    (void)loaded;
}

void BM_UpdateClock(benchmark::State& state)
{
    LoadStartWindowOnce();
    for (auto _ : state) {
        g_now += kOneSecond;
        widget::UpdateClock();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateClock)->Unit(benchmark::kMicrosecond);

wxWindow* UnitWindow(rtabi::UnitId unit)
{
    runtime::LoadedUnit* loaded = runtime::FindUnit(widget::kStartWindow, unit);
    return loaded != nullptr && loaded->unit != nullptr ? loaded->unit->Window() : nullptr;
}

void BM_ClockTickWithRepaint(benchmark::State& state)
{
    LoadStartWindowOnce();
    wxWindow* timeLabel = UnitWindow(widget::kTimeLabel);
    if (timeLabel == nullptr) {
        state.SkipWithError("the start window has no time label");
        return;
    }
    wxWindow* frame = wxGetTopLevelParent(timeLabel);
    // The window on screen and its first paint done, so that each tick repaints only what it
    // changed.
    for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
    }
    frame->Update();
    wxTheApp->Yield(true);

    // Only the bench's ticks are measured: the picture box's animation and the clock's own timer
    // stand still.
    runtime::WriteUnitProperty(widget::kStartWindow, widget::kPictureBox, runtime::PropertyIndex{12}, -1,
                               runtime::BoolValue(false));
    runtime::WriteUnitProperty(widget::kStartWindow, widget::kClockTimer, widget::kTimerInterval, -1,
                               runtime::IntValue(0));
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    std::int64_t paints = 0;
    std::int64_t secondsPaints = 0;
    const auto count = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    const auto countSeconds = [&secondsPaints](wxPaintEvent& event) {
        ++secondsPaints;
        event.Skip();
    };
    UnitWindow(widget::kSecondsLabel)->Bind(wxEVT_PAINT, countSeconds);
    const rtabi::UnitId labels[] = {widget::kTimeLabel, widget::kSecondsLabel, widget::kDateLabel};
    for (const rtabi::UnitId label : labels) {
        UnitWindow(label)->Bind(wxEVT_PAINT, count);
    }
    for (auto _ : state) {
        g_now += kOneSecond;
        runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);
        // The event loop as it runs after a tick: the calls the tick queued, then the toolkit's
        // next frame, which repaints what changed; the seconds change with every tick.
        // Dispatch waits for the next event without spinning, as the widget's own loop does.
        const std::int64_t before = secondsPaints;
        wxTheApp->ProcessPendingEvents();
        for (int i = 0; i < 100 && secondsPaints == before; ++i) {
            loop.Dispatch();
        }
        if (secondsPaints == before) {
            state.SkipWithError("the seconds label was not repainted");
            break;
        }
    }
    UnitWindow(widget::kSecondsLabel)->Unbind(wxEVT_PAINT, countSeconds);
    for (const rtabi::UnitId label : labels) {
        UnitWindow(label)->Unbind(wxEVT_PAINT, count);
    }
    state.counters["label_paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClockTickWithRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
