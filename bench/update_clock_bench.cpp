// One clock update on the loaded start window: the runtime's clock read and split, the captions
// of the three labels written, the lunar unit's month and day names read. The clock moves one
// second per call, so every call writes new texts as the timer's calls do.
// BM_ClockTickWithRepaint is the tick as the user pays for it: the timer's event raised as the
// timer raises it, then the event loop, waiting as the widget's loop waits, until the repaint it
// causes has drawn the labels' pixels (the animation and the clock's own timer stand still); the
// CPU column is what the widget's process spends. Its label_paints counter says how many labels
// were painted a tick, own_surfaces how many of the three labels draw on a surface of their own.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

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
#include "runtime/units/label_unit.h"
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
    const rtabi::UnitId labelIds[] = {widget::kTimeLabel, widget::kSecondsLabel, widget::kDateLabel};
    std::vector<const runtime::LabelWindow*> labels;
    for (const rtabi::UnitId id : labelIds)
        labels.push_back(dynamic_cast<const runtime::LabelWindow*>(UnitWindow(id)));
    if (std::find(labels.begin(), labels.end(), nullptr) != labels.end()) {
        state.SkipWithError("the start window lacks a label");
        return;
    }
    const auto paintsOfAll = [&labels] {
        std::uint64_t paints = 0;
        for (const runtime::LabelWindow* label : labels)
            paints += label->PaintCount();
        return paints;
    };
    const runtime::LabelWindow& seconds = *labels[1];
    const std::uint64_t paintsBefore = paintsOfAll();
    for (auto _ : state) {
        g_now += kOneSecond;
        runtime::RaiseEvent(widget::kStartWindow, widget::kClockTimer, 0);
        // The event loop as it runs after a tick: the calls the tick queued, which repaint what
        // changed, then the toolkit's next frame where a label paints through it; the seconds
        // change with every tick. Dispatch waits for the next event without spinning, as the
        // widget's own loop does.
        const std::uint64_t before = seconds.PaintCount();
        wxTheApp->ProcessPendingEvents();
        for (int i = 0; i < 100 && seconds.PaintCount() == before; ++i) {
            loop.Dispatch();
        }
        if (seconds.PaintCount() == before) {
            state.SkipWithError("the seconds label was not repainted");
            break;
        }
    }
    state.counters["label_paints"] = benchmark::Counter(static_cast<double>(paintsOfAll() - paintsBefore),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["own_surfaces"] = static_cast<double>(std::count_if(
        labels.begin(), labels.end(), [](const auto* label) { return label->DrawsOnItsOwnSurface(); }));
}
BENCHMARK(BM_ClockTickWithRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
