// One clock update on the loaded start window: the runtime's clock read and split, the captions
// of the three labels written, the lunar unit's month and day names read. The clock moves one
// second per call, so every call writes new texts as the timer's calls do.

#include <benchmark/benchmark.h>

#include "lunar/unit/calendar_unit_data.h"
#include "platform/ole_date.h"
#include "runtime/app/application.h"
#include "runtime/core/commands.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "widget/clock_update.h"
#include "widget/program.h"
#include "widget/start_window.h"

namespace {

// 2024-02-10 08:00:00, lunar New Year's day.
const platform::DATE kStartMoment = *platform::MakeDate(2024, 2, 10, 8, 0, 0);
constexpr platform::DATE kOneSecond = 1.0 / 86400.0;
platform::DATE g_now = kStartMoment;

// The runtime and the start window, loaded once for all the runs the benchmark makes.
void LoadStartWindowOnce() {
    static const bool loaded = [] {
        runtime::InstallGuiRuntime();
        runtime::SetProgram(widget::DeskClockProgram());
        runtime::SetClockSource([] { return g_now; });
        lunar::SetLocalClock([] { return kStartMoment; });
        runtime::RuntimeInit();
        runtime::LoadStartWindow(widget::kStartWindow);
        return true;
    }();
    (void)loaded;
}

void BM_UpdateClock(benchmark::State& state) {
    LoadStartWindowOnce();
    for (auto _ : state) {
        g_now += kOneSecond;
        widget::UpdateClock();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateClock)->Unit(benchmark::kMicrosecond);

}  // namespace
