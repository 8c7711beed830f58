// Speed of the date text and of the cycle-year lookup, one call per iteration (the time shown is
// the time per call), cycling through every day of the conversion span.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lunar/calendar_text.h"
#include "lunar/lunar_date.h"
#include "platform/ole_date.h"

namespace {

struct Date {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
};

// Every Gregorian day 1901-02-19 .. 2048-12-31.
std::vector<Date> DaysOfTheSpan()
{
    std::vector<Date> days;
    std::uint16_t year = 1901, month = 2, day = 19;
    while (lunar::CompareDates(year, month, day, 2048, 12, 31) <= 0) {
        days.push_back({year, month, day});
        lunar::StepOneDay(year, month, day, lunar::StepDirection::Forward);
    }
    return days;
}

void BM_FormatCalendarTextDefault(benchmark::State& state)
{
    const std::vector<Date> days = DaysOfTheSpan();
    std::string text;
    std::size_t next = 0;
    for (auto _ : state) {
        const Date& date = days[next];
        lunar::FormatCalendarText(date.year, date.month, date.day, lunar::DefaultCalendarFormat, text);
        benchmark::DoNotOptimize(text.data());
        next = next + 1 == days.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_FormatCalendarTextDefault);

// A format of nothing but "%Y" codes, as long as the argument in bytes: the time per call grows
// with the length (the fit to a linear growth and its error are printed after the runs).
void BM_FormatCalendarTextLongFormat(benchmark::State& state)
{
    std::string format;
    while (format.size() < static_cast<std::size_t>(state.range(0))) {
        format += "%Y";
    }
    std::string text;
    for (auto _ : state) {
        lunar::FormatCalendarText(2024, 2, 10, format, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FormatCalendarTextLongFormat)
    ->RangeMultiplier(2)
    ->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// At noon, so that every day of a term walks back or compares the term's time.
void BM_CyclePillars(benchmark::State& state)
{
    std::vector<platform::DATE> moments;
    for (const Date& date : DaysOfTheSpan()) {
        moments.push_back(*platform::MakeDate(date.year, date.month, date.day, 12, 0, 0));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lunar::CyclePillars(moments[next]));
        next = next + 1 == moments.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_CyclePillars);

}  // namespace
