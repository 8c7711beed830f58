// The month grid's two costs on every date change and every repaint: laying out the 42 cells
// (conversions and solar terms of each day) and a full paint of header, grid and footer, composed
// off screen and copied onto a memory DC the size of the grid. Each iteration moves to another
// month, so nothing is served from the previous month's layout.

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdint>
#include <vector>

#include "lunar/lunar_date.h"
#include "lunar/ui/month_grid.h"

namespace {

struct Month {
    std::uint16_t year;
    std::uint16_t month;
};

// Every month from 1901-03 to 2048-12, each shown on its 15th.
std::vector<Month> MonthsOfTheSpan()
{
    std::vector<Month> months;
    for (std::uint16_t year = 1901; year <= 2048; ++year) {
        for (std::uint16_t month = year == 1901 ? 3 : 1; month <= 12; ++month) {
            months.push_back({year, month});
        }
    }
    return months;
}

void BM_MonthGrid_BuildCells(benchmark::State& state)
{
    lunar::MonthGrid grid;
    grid.SetMode(state.range(0) == 1 ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
    const std::vector<Month> months = MonthsOfTheSpan();
    std::size_t next = 0;
    for (auto _ : state) {
        const Month& m = months[next];
        next = next + 1 == months.size() ? 0 : next + 1;
        // A new date, converted and laid out; the grid has no window to repaint.
        grid.SetDate(m.year, m.month, 15, lunar::Notify::No);
        benchmark::DoNotOptimize(&grid.Cell(0));
    }
    state.SetLabel(state.range(0) == 1 ? "gregorian grid" : "lunar grid");
}
BENCHMARK(BM_MonthGrid_BuildCells)->Arg(0)->Arg(1);

void BM_MonthGrid_FullPaint(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid");
    // The grid lives on the stack inside the frame; it leaves the frame before the frame goes.
    lunar::MonthGrid grid;
    lunar::Rect rect{};
    if (!grid.Create(rect, frame, 1)) {
        state.SkipWithError("the grid window could not be created");
        frame->Destroy();
        return;
    }
    wxBitmap bitmap(grid.GetGridWidth(), grid.GetGridHeight(), 24);
    wxMemoryDC dc(bitmap);
    const std::vector<Month> months = MonthsOfTheSpan();
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Month& m = months[next];
        next = next + 1 == months.size() ? 0 : next + 1;
        grid.SetDate(m.year, m.month, 15, lunar::Notify::No);
        state.ResumeTiming();
        grid.PaintWindow(dc);
    }
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
}
BENCHMARK(BM_MonthGrid_FullPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
