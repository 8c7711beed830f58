// Speed of the two conversions over every date of their spans, in calendar order as the month grid
// converts them and shuffled, each next to a direct table lookup over the same dates; reported per
// conversion. The last benchmark times LunarToGregorian on days that the months do not have.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/lunar_conversion_bench_dates.h"
#include "lunar/lunar_date.h"

namespace {

using lunar_bench::Date;

// Seconds per conversion (shown as ns) next to the time per pass over the whole span.
void ReportPerConversion(benchmark::State& state, std::size_t conversionsPerPass)
{
    const auto count = static_cast<double>(conversionsPerPass);
    state.counters["per_conversion"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(conversionsPerPass));
}

// Argument 0: the span in calendar order; 1: shuffled.
std::vector<Date> SpanFor(const benchmark::State& state, std::vector<Date> span)
{
    return state.range(0) == 0 ? span : lunar_bench::Shuffled(std::move(span), 1901);
}

void BM_GregorianToLunar(benchmark::State& state)
{
    const std::vector<Date> days = SpanFor(state, lunar_bench::ForwardSpan());
    for (auto _ : state) {
        for (const Date& d : days) {
            Date out{};
            const bool converted =
                lunar::GregorianToLunar(d.year, d.month, d.day, out.year, out.month, out.day, out.leap);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, days.size());
}
BENCHMARK(BM_GregorianToLunar)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GregorianToLunarLookup(benchmark::State& state)
{
    const lunar_bench::GregorianToLunarLookup lookup;
    const std::vector<Date> days = SpanFor(state, lunar_bench::ForwardSpan());
    for (auto _ : state) {
        for (const Date& d : days) {
            Date out{};
            const bool converted = lookup.Convert(d, out);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, days.size());
}
BENCHMARK(BM_GregorianToLunarLookup)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LunarToGregorian(benchmark::State& state)
{
    const std::vector<Date> lunarDates = SpanFor(state, lunar_bench::ReverseSpan());
    for (auto _ : state) {
        for (const Date& d : lunarDates) {
            Date out{};
            const bool converted =
                lunar::LunarToGregorian(d.year, d.month, d.day, d.leap, out.year, out.month, out.day);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, lunarDates.size());
}
BENCHMARK(BM_LunarToGregorian)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LunarToGregorianLookup(benchmark::State& state)
{
    const lunar_bench::LunarToGregorianLookup lookup;
    const std::vector<Date> lunarDates = SpanFor(state, lunar_bench::ReverseSpan());
    for (auto _ : state) {
        for (const Date& d : lunarDates) {
            Date out{};
            const bool converted = lookup.Convert(d, out);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, lunarDates.size());
}
BENCHMARK(BM_LunarToGregorianLookup)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Day 30 of every 29-day month of lunar 1902..2047: no Gregorian day has that date, and what the
// outputs hold afterwards is where the search over Gregorian days gives up.
void BM_LunarToGregorianNoSuchDay(benchmark::State& state)
{
    std::vector<Date> missingDays;
    for (std::uint16_t year = 1902; year <= 2047; ++year) {
        for (std::uint16_t month = 1; month <= 12; ++month) {
            for (std::uint8_t leap = 0; leap <= 1; ++leap) {
                if (lunar::LunarDaysOfMonth(year, month, leap) == 29) {
                    missingDays.push_back({year, month, 30, leap});
                }
            }
        }
    }
    for (auto _ : state) {
        for (const Date& d : missingDays) {
            Date out{};
            const bool converted =
                lunar::LunarToGregorian(d.year, d.month, d.day, d.leap, out.year, out.month, out.day);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, missingDays.size());
}
BENCHMARK(BM_LunarToGregorianNoSuchDay)->Unit(benchmark::kMillisecond);

}  // namespace
