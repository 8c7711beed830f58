// Speed of the two conversions over every date of their spans, reported per conversion.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lunar/lunar_date.h"

namespace {

struct Date {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::uint8_t leap;
};

// Every Gregorian day from (year, month, day) through 2048-12-31.
std::vector<Date> GregorianDaysFrom(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    std::vector<Date> days;
    while (lunar::CompareDates(year, month, day, 2048, 12, 31) <= 0) {
        days.push_back({year, month, day, 0});
        lunar::StepOneDay(year, month, day, lunar::StepDirection::Forward);
    }
    return days;
}

// Seconds per conversion (shown as ns) next to the time per pass over the whole span.
void ReportPerConversion(benchmark::State& state, std::size_t conversionsPerPass) {
    const auto count = static_cast<double>(conversionsPerPass);
    state.counters["per_conversion"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(conversionsPerPass));
}

// Gregorian 1901-02-19 .. 2048-12-31, 54,008 days.
void BM_GregorianToLunar(benchmark::State& state) {
    const std::vector<Date> days = GregorianDaysFrom(1901, 2, 19);
    for (auto _ : state) {
        for (const Date& d : days) {
            Date out{};
            const bool converted =
                lunar::GregorianToLunar(d.year, d.month, d.day, out.year, out.month, out.day,
                                        out.leap);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, days.size());
}
BENCHMARK(BM_GregorianToLunar)->Unit(benchmark::kMillisecond);

// Lunar 1901-02-19 .. 2048-11-27, the lunar dates of Gregorian 1901-04-07 .. 2048-12-31.
void BM_LunarToGregorian(benchmark::State& state) {
    std::vector<Date> lunarDates;
    for (const Date& d : GregorianDaysFrom(1901, 4, 7)) {
        Date out{};
        if (!lunar::GregorianToLunar(d.year, d.month, d.day, out.year, out.month, out.day,
                                     out.leap)) {
            state.SkipWithError("a day of the span did not convert");
            return;
        }
        lunarDates.push_back(out);
    }
    for (auto _ : state) {
        for (const Date& d : lunarDates) {
            Date out{};
            const bool converted =
                lunar::LunarToGregorian(d.year, d.month, d.day, d.leap, out.year, out.month,
                                        out.day);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, lunarDates.size());
}
BENCHMARK(BM_LunarToGregorian)->Unit(benchmark::kMillisecond);

}  // namespace
