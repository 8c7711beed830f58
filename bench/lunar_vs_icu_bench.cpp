// Both lunar conversions over every date of their spans, next to ICU's Chinese calendar doing the
// same conversions in the same run. ICU works in UTC+8, the zone its Chinese calendar is defined
// in, so that a Gregorian day means the same day to both. Each benchmark reports the time per
// conversion; at the end the program prints how many times faster ours is than ICU's.
//
// Before timing, every date of the span is converted by both and the results compared; the count
// of days where the two disagree is reported as "disagreements" (ICU computes the calendar from
// astronomy, our tables hold the published calendar, so a handful of days may differ).

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lunar/lunar_date.h"

namespace {

struct Date {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint8_t leap = 0;
};

// ICU's extended Chinese year of a lunar year: the cycle count starts in 2637 BC.
constexpr std::int32_t kIcuChineseYearOffset = 2637;
constexpr double kMillisPerDay = 86'400'000.0;
// UTC+8 in milliseconds.
constexpr std::int32_t kChinaOffsetMillis = 8 * 3600 * 1000;

// Days from 1970-01-01 to a Gregorian date (proleptic), Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The Gregorian date of a day count from 1970-01-01, Howard Hinnant's civil_from_days.
Date CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
            static_cast<std::uint16_t>(d), 0};
}

// A Chinese calendar of ICU in UTC+8.
std::unique_ptr<icu::Calendar> MakeIcuChineseCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
        new icu::SimpleTimeZone(kChinaOffsetMillis, "UTC+8"),
        icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || std::string(calendar->getType()) != "chinese") {
        return nullptr;
    }
    return calendar;
}

// ICU's lunar date of a Gregorian day, taken at noon UTC+8.
bool IcuGregorianToLunar(icu::Calendar& calendar, const Date& g, Date& out) {
    UErrorCode status = U_ZERO_ERROR;
    const double noon = static_cast<double>(DaysFromCivil(g.year, g.month, g.day)) * kMillisPerDay +
                        (12 * 3600 * 1000 - kChinaOffsetMillis);
    calendar.setTime(noon, status);
    const std::int32_t year = calendar.get(UCAL_EXTENDED_YEAR, status);
    const std::int32_t month = calendar.get(UCAL_MONTH, status);
    const std::int32_t day = calendar.get(UCAL_DATE, status);
    const std::int32_t leap = calendar.get(UCAL_IS_LEAP_MONTH, status);
    if (U_FAILURE(status)) {
        return false;
    }
    out = {static_cast<std::uint16_t>(year - kIcuChineseYearOffset),
           static_cast<std::uint16_t>(month + 1), static_cast<std::uint16_t>(day),
           static_cast<std::uint8_t>(leap)};
    return true;
}

// ICU's Gregorian day of a lunar date.
bool IcuLunarToGregorian(icu::Calendar& calendar, const Date& l, Date& out) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, l.year + kIcuChineseYearOffset);
    calendar.set(UCAL_MONTH, l.month - 1);
    calendar.set(UCAL_IS_LEAP_MONTH, l.leap);
    calendar.set(UCAL_DATE, l.day);
    const double millis = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return false;
    }
    // getTime gives local midnight UTC+8; shifting by the offset lands on the day's start in UTC.
    out = CivilFromDays(static_cast<std::int64_t>((millis + kChinaOffsetMillis) / kMillisPerDay));
    return true;
}

bool SameDate(const Date& a, const Date& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.leap == b.leap;
}

// Every Gregorian day from (year, month, day) through 2048-12-31.
std::vector<Date> GregorianDaysFrom(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    std::vector<Date> days;
    while (lunar::CompareDates(year, month, day, 2048, 12, 31) <= 0) {
        days.push_back({year, month, day, 0});
        lunar::StepOneDay(year, month, day, lunar::StepDirection::Forward);
    }
    return days;
}

// The forward span, Gregorian 1901-02-19 .. 2048-12-31.
const std::vector<Date>& ForwardSpan() {
    static const std::vector<Date> days = GregorianDaysFrom(1901, 2, 19);
    return days;
}

// The reverse span, lunar 1901-02-19 .. 2048-11-27 (the lunar dates of Gregorian
// 1901-04-07 .. 2048-12-31).
const std::vector<Date>& ReverseSpan() {
    static const std::vector<Date> dates = [] {
        std::vector<Date> lunarDates;
        for (const Date& g : GregorianDaysFrom(1901, 4, 7)) {
            Date l{};
            if (lunar::GregorianToLunar(g.year, g.month, g.day, l.year, l.month, l.day, l.leap)) {
                lunarDates.push_back(l);
            }
        }
        return lunarDates;
    }();
    return dates;
}

// Time per conversion, shown in ns, next to the time per pass over the whole span.
void ReportPerConversion(benchmark::State& state, std::size_t conversionsPerPass) {
    state.counters["per_conversion"] = benchmark::Counter(
        static_cast<double>(conversionsPerPass),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(conversionsPerPass));
}

void BM_Ours_GregorianToLunar(benchmark::State& state) {
    const auto& days = ForwardSpan();
    for (auto _ : state) {
        for (const Date& g : days) {
            Date out{};
            const bool converted = lunar::GregorianToLunar(g.year, g.month, g.day, out.year,
                                                           out.month, out.day, out.leap);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, days.size());
}

void BM_Icu_GregorianToLunar(benchmark::State& state) {
    const auto calendar = MakeIcuChineseCalendar();
    if (!calendar) {
        state.SkipWithError("ICU has no Chinese calendar");
        return;
    }
    const auto& days = ForwardSpan();
    std::size_t disagreements = 0;
    for (const Date& g : days) {
        Date ours{};
        Date icu{};
        lunar::GregorianToLunar(g.year, g.month, g.day, ours.year, ours.month, ours.day, ours.leap);
        if (!IcuGregorianToLunar(*calendar, g, icu) || !SameDate(ours, icu)) {
            ++disagreements;
        }
    }
    for (auto _ : state) {
        for (const Date& g : days) {
            Date out{};
            const bool converted = IcuGregorianToLunar(*calendar, g, out);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, days.size());
    state.counters["disagreements"] = static_cast<double>(disagreements);
}

void BM_Ours_LunarToGregorian(benchmark::State& state) {
    const auto& dates = ReverseSpan();
    for (auto _ : state) {
        for (const Date& l : dates) {
            Date out{};
            const bool converted = lunar::LunarToGregorian(l.year, l.month, l.day, l.leap,
                                                           out.year, out.month, out.day);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, dates.size());
}

void BM_Icu_LunarToGregorian(benchmark::State& state) {
    const auto calendar = MakeIcuChineseCalendar();
    if (!calendar) {
        state.SkipWithError("ICU has no Chinese calendar");
        return;
    }
    const auto& dates = ReverseSpan();
    std::size_t disagreements = 0;
    for (const Date& l : dates) {
        Date ours{};
        Date icu{};
        lunar::LunarToGregorian(l.year, l.month, l.day, l.leap, ours.year, ours.month, ours.day);
        if (!IcuLunarToGregorian(*calendar, l, icu) || !SameDate(ours, icu)) {
            ++disagreements;
        }
    }
    for (auto _ : state) {
        for (const Date& l : dates) {
            Date out{};
            const bool converted = IcuLunarToGregorian(*calendar, l, out);
            benchmark::DoNotOptimize(converted);
            benchmark::DoNotOptimize(out);
        }
    }
    ReportPerConversion(state, dates.size());
    state.counters["disagreements"] = static_cast<double>(disagreements);
}

BENCHMARK(BM_Ours_GregorianToLunar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icu_GregorianToLunar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_LunarToGregorian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icu_LunarToGregorian)->Unit(benchmark::kMillisecond);

// The console report as usual, keeping each benchmark's time per conversion for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("per_conversion");
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && it != run.counters.end()) {
                m_perConversion[run.run_name.function_name] = it->second.value;
            }
        }
    }

    // "ours is N times faster" for each conversion that both sides measured.
    void PrintRatios() const {
        for (const char* conversion : {"GregorianToLunar", "LunarToGregorian"}) {
            const auto ours = m_perConversion.find(std::string("BM_Ours_") + conversion);
            const auto icu = m_perConversion.find(std::string("BM_Icu_") + conversion);
            if (ours == m_perConversion.end() || icu == m_perConversion.end() ||
                ours->second <= 0) {
                continue;
            }
            std::printf("%s: ours %.1f ns, ICU %.1f ns per conversion: ours is %.1f times faster\n",
                        conversion, ours->second * 1e9, icu->second * 1e9,
                        icu->second / ours->second);
        }
    }

private:
    std::map<std::string, double> m_perConversion;  // seconds per conversion by benchmark
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
