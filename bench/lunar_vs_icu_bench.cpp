// Both lunar conversions next to ICU's Chinese calendar and a direct table lookup, over the same
// dates in the same run. ICU works in UTC+8, the zone its Chinese calendar is defined in, so that a
// Gregorian day means the same day to both.
//
// First every date of each span is converted by ours and by ICU's, and the dates where the two
// disagree are counted and listed as runs of consecutive dates: Gregorian days for
// GregorianToLunar, lunar dates for LunarToGregorian (ICU computes the calendar from astronomy,
// our tables hold the published calendar, so a few months differ). Then the span is shuffled and
// cut into rounds; each round times one pass of the lookup, ours and ICU's over the same dates,
// one after another, in that order in even rounds and the other way round in odd ones, and gives
// that round's ratios. The program prints the median of each figure and ratio over the rounds with
// its quartiles and its range. The lookup is the baseline of lunar_conversion_bench_dates.h.
//
// Usage: lunar_vs_icu_bench [--rounds=N] (1..1000 rounds, 24 unless told).

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/lunar_conversion_bench_dates.h"
#include "lunar/lunar_date.h"

namespace {

using lunar_bench::Date;

// ICU's extended Chinese year of a lunar year: the cycle count starts in 2637 BC.
constexpr std::int32_t kIcuChineseYearOffset = 2637;
constexpr double kMillisPerDay = 86'400'000.0;
// UTC+8 in milliseconds.
constexpr std::int32_t kChinaOffsetMillis = 8 * 3600 * 1000;

// Days from 1970-01-01 to a Gregorian date (proleptic), Howard Hinnant's days_from_civil.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The Gregorian date of a day count from 1970-01-01, Howard Hinnant's civil_from_days.
Date CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d), 0};
}

// A Chinese calendar of ICU in UTC+8.
std::unique_ptr<icu::Calendar> MakeIcuChineseCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(
        new icu::SimpleTimeZone(kChinaOffsetMillis, "UTC+8"), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || std::string(calendar->getType()) != "chinese") {
        return nullptr;
    }
    return calendar;
}

// ICU's lunar date of a Gregorian day, taken at noon UTC+8.
bool IcuGregorianToLunar(icu::Calendar& calendar, const Date& g, Date& out)
{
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
    out = {static_cast<std::uint16_t>(year - kIcuChineseYearOffset), static_cast<std::uint16_t>(month + 1),
           static_cast<std::uint16_t>(day), static_cast<std::uint8_t>(leap)};
    return true;
}

// ICU's Gregorian day of a lunar date.
bool IcuLunarToGregorian(icu::Calendar& calendar, const Date& l, Date& out)
{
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

bool SameDate(const Date& a, const Date& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.leap == b.leap;
}

std::string DateText(const Date& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u%s", unsigned{d.year}, unsigned{d.month}, unsigned{d.day},
                  d.leap != 0 ? " (leap)" : "");
    return text;
}

// Runs both over every date, in calendar order, and prints the count of dates on which they
// disagree (or ICU fails) and each run of consecutive such dates.
template <typename Ours, typename Icu>
void PrintDisagreements(const char* name, const std::vector<Date>& dates, const Ours& ours, const Icu& icu)
{
    std::size_t count = 0;
    std::string runs;
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t i = 0; i <= dates.size(); ++i) {
        bool differs = false;
        if (i < dates.size()) {
            Date mine{};
            Date theirs{};
            ours(dates[i], mine);
            differs = !icu(dates[i], theirs) || !SameDate(mine, theirs);
        }
        if (differs) {
            ++count;
            if (!inRun) {
                runStart = i;
                inRun = true;
            }
        } else if (inRun) {
            runs += "    " + DateText(dates[runStart]) + " .. " + DateText(dates[i - 1]) + " (" +
                    std::to_string(i - runStart) + ")\n";
            inRun = false;
        }
    }
    std::printf("%s: ICU disagrees on %zu of %zu dates:\n%s", name, count, dates.size(), runs.c_str());
}

// Thread CPU time in nanoseconds, which a loaded machine's other processes do not inflate.
double CpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// One pass of `convert` over `dates`.
template <typename Convert>
void ConvertAll(const Convert& convert, const std::vector<Date>& dates)
{
    for (const Date& d : dates) {
        Date out{};
        const bool converted = convert(d, out);
        benchmark::DoNotOptimize(converted);
        benchmark::DoNotOptimize(out);
    }
}

// Nanoseconds per conversion of one pass of `convert` over `dates`.
template <typename Convert>
double TimePerConversion(const Convert& convert, const std::vector<Date>& dates)
{
    const double start = CpuNanoseconds();
    ConvertAll(convert, dates);
    return (CpuNanoseconds() - start) / static_cast<double>(dates.size());
}

// Median, quartiles and range of a set of values.
struct Spread {
    double median;
    double lowerQuartile;
    double upperQuartile;
    double lowest;
    double highest;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&values](double fraction) {
        const double position = fraction * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(position);
        const std::size_t above = std::min(below + 1, values.size() - 1);
        const double fractionAbove = position - static_cast<double>(below);
        return values[below] + (values[above] - values[below]) * fractionAbove;
    };
    return {at(0.5), at(0.25), at(0.75), values.front(), values.back()};
}

void PrintSpread(const char* what, const char* unit, const std::vector<double>& values)
{
    const Spread s = SpreadOf(values);
    std::printf("  %-14s %10.2f %s  (quartiles %.2f..%.2f, range %.2f..%.2f)\n", what, s.median, unit,
                s.lowerQuartile, s.upperQuartile, s.lowest, s.highest);
}

// Times the three over the same shuffled dates in `rounds` rounds and prints the medians.
template <typename Lookup, typename Ours, typename Icu>
void CompareInRounds(const char* name, const std::vector<Date>& dates, int rounds, const Lookup& lookup,
                     const Ours& ours, const Icu& icu)
{
    const std::vector<Date> shuffled = lunar_bench::Shuffled(dates, 2049);
    const std::size_t perRound = shuffled.size() / static_cast<std::size_t>(rounds);
    // Right before its timed pass each side converts other dates untimed, so that its tables and
    // code are in the caches but it has not seen this round's sequence of dates: ours and the
    // lookup the whole shuffled span (half a millisecond), ICU's a few dates of another round.
    const std::vector<Date> icuWarmUp(shuffled.end() - 100, shuffled.end());
    std::vector<double> lookupNs, oursNs, icuNs, oursPerLookup, icuPerOurs;
    for (int round = 0; round < rounds; ++round) {
        const auto first =
            shuffled.begin() + static_cast<std::ptrdiff_t>(perRound * static_cast<std::size_t>(round));
        const std::vector<Date> roundDates(first, first + static_cast<std::ptrdiff_t>(perRound));
        const auto timeLookup = [&] {
            ConvertAll(lookup, shuffled);
            return TimePerConversion(lookup, roundDates);
        };
        const auto timeOurs = [&] {
            ConvertAll(ours, shuffled);
            return TimePerConversion(ours, roundDates);
        };
        const auto timeIcu = [&] {
            ConvertAll(icu, icuWarmUp);
            return TimePerConversion(icu, roundDates);
        };
        double l = 0;
        double o = 0;
        double i = 0;
        if (round % 2 == 0) {
            l = timeLookup();
            o = timeOurs();
            i = timeIcu();
        } else {
            i = timeIcu();
            o = timeOurs();
            l = timeLookup();
        }
        lookupNs.push_back(l);
        oursNs.push_back(o);
        icuNs.push_back(i);
        oursPerLookup.push_back(o / l);
        icuPerOurs.push_back(i / o);
    }
    std::printf("%s, %d rounds of %zu shuffled dates, CPU time per conversion (median):\n", name, rounds,
                perRound);
    PrintSpread("lookup", "ns", lookupNs);
    PrintSpread("ours", "ns", oursNs);
    PrintSpread("ICU", "ns", icuNs);
    PrintSpread("ours / lookup", "x ", oursPerLookup);
    PrintSpread("ICU / ours", "x ", icuPerOurs);
}

// The rounds asked for on the command line, or 0 after printing the usage.
int RoundsFromArguments(int argc, char** argv)
{
    int rounds = 24;
    for (int i = 1; i < argc; ++i) {
        rounds = std::strncmp(argv[i], "--rounds=", 9) == 0 ? std::atoi(argv[i] + 9) : 0;
    }
    if (rounds < 1 || rounds > 1000) {
        std::fprintf(stderr, "usage: %s [--rounds=N], N in 1..1000\n", argv[0]);
        return 0;
    }
    return rounds;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = RoundsFromArguments(argc, argv);
    if (rounds == 0) {
        return 1;
    }
    const auto calendar = MakeIcuChineseCalendar();
    if (!calendar) {
        std::fprintf(stderr, "ICU has no Chinese calendar\n");
        return 1;
    }
    const std::vector<Date> forward = lunar_bench::ForwardSpan();
    const std::vector<Date> reverse = lunar_bench::ReverseSpan();
    const lunar_bench::GregorianToLunarLookup forwardLookup;
    const lunar_bench::LunarToGregorianLookup reverseLookup;

    const auto oursForward = [](const Date& g, Date& out) {
        return lunar::GregorianToLunar(g.year, g.month, g.day, out.year, out.month, out.day, out.leap);
    };
    const auto oursReverse = [](const Date& l, Date& out) {
        return lunar::LunarToGregorian(l.year, l.month, l.day, l.leap, out.year, out.month, out.day);
    };
    const auto icuForward = [&calendar](const Date& g, Date& out) {
        return IcuGregorianToLunar(*calendar, g, out);
    };
    const auto icuReverse = [&calendar](const Date& l, Date& out) {
        return IcuLunarToGregorian(*calendar, l, out);
    };
    const auto lookupForward = [&forwardLookup](const Date& g, Date& out) {
        return forwardLookup.Convert(g, out);
    };
    const auto lookupReverse = [&reverseLookup](const Date& l, Date& out) {
        return reverseLookup.Convert(l, out);
    };

    PrintDisagreements("GregorianToLunar", forward, oursForward, icuForward);
    PrintDisagreements("LunarToGregorian", reverse, oursReverse, icuReverse);
    CompareInRounds("GregorianToLunar", forward, rounds, lookupForward, oursForward, icuForward);
    CompareInRounds("LunarToGregorian", reverse, rounds, lookupReverse, oursReverse, icuReverse);
    return 0;
}
