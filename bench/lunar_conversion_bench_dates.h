#pragma once

// The dates the conversion benchmarks run over, and the baseline they are read against: a direct
// table lookup, which answers each conversion with one read from a table that holds the answer for
// every date of the span, filled before the timing by the conversions themselves.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "lunar/lunar_date.h"

namespace lunar_bench {

struct Date {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint8_t leap = 0;
};

// Every Gregorian day from (year, month, day) through 2048-12-31.
inline std::vector<Date> GregorianDaysFrom(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    std::vector<Date> days;
    while (lunar::CompareDates(year, month, day, 2048, 12, 31) <= 0) {
        days.push_back({year, month, day, 0});
        lunar::StepOneDay(year, month, day, lunar::StepDirection::Forward);
    }
    return days;
}

// GregorianToLunar's span in calendar order, Gregorian 1901-02-19 .. 2048-12-31, 54,008 days.
inline std::vector<Date> ForwardSpan()
{
    return GregorianDaysFrom(1901, 2, 19);
}

// LunarToGregorian's span in calendar order, lunar 1901-02-19 .. 2048-11-27, the lunar dates of
// Gregorian 1901-04-07 .. 2048-12-31, 53,961 dates.
inline std::vector<Date> ReverseSpan()
{
    std::vector<Date> lunarDates;
    for (const Date& g : GregorianDaysFrom(1901, 4, 7)) {
        Date l{};
        if (lunar::GregorianToLunar(g.year, g.month, g.day, l.year, l.month, l.day, l.leap)) {
            lunarDates.push_back(l);
        }
    }
    return lunarDates;
}

// The same dates in an order fixed by the seed, so that neither the branch predictor nor the
// caches can follow the calendar.
inline std::vector<Date> Shuffled(std::vector<Date> dates, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::shuffle(dates.begin(), dates.end(), random);
    return dates;
}

// GregorianToLunar as a lookup: the day offset from 1901-01-01, as GregorianToLunar counts it,
// indexes a table of the lunar date of every day of the span.
class GregorianToLunarLookup {
public:
    GregorianToLunarLookup()
    {
        for (const Date& g : ForwardSpan()) {
            Date l{};
            lunar::GregorianToLunar(g.year, g.month, g.day, l.year, l.month, l.day, l.leap);
            m_lunarOfDay.push_back(l);
        }
    }

    bool Convert(const Date& g, Date& out) const
    {
        if (g.month < 1 || g.month > 12) {
            return false;
        }
        const std::int32_t index = lunar::DaysBetween(g.year, g.month, g.day, 1901, 2, 19);
        if (index < 0 || static_cast<std::size_t>(index) >= m_lunarOfDay.size()) {
            return false;
        }
        out = m_lunarOfDay[static_cast<std::size_t>(index)];
        return true;
    }

private:
    static constexpr std::int32_t kFirstOffset = 49;  // Gregorian 1901-02-19
    std::vector<Date> m_lunarOfDay;                   // index: day offset - kFirstOffset
};

// LunarToGregorian as a lookup: year, month, leap flag and day index a table that holds the
// Gregorian date of every lunar date of the span and a cleared date elsewhere.
class LunarToGregorianLookup {
public:
    LunarToGregorianLookup() : m_gregorianOf(kYears * 12 * 2 * 30)
    {
        for (const Date& g : GregorianDaysFrom(1901, 4, 7)) {
            Date l{};
            lunar::GregorianToLunar(g.year, g.month, g.day, l.year, l.month, l.day, l.leap);
            m_gregorianOf[IndexOf(l)] = g;
        }
    }

    bool Convert(const Date& l, Date& out) const
    {
        if (l.year < 1901 || l.year >= 1901 + kYears || l.month < 1 || l.month > 12 || l.day < 1 ||
            l.day > 30 || l.leap > 1) {
            return false;
        }
        const Date& g = m_gregorianOf[IndexOf(l)];
        if (g.year == 0) {
            return false;
        }
        out = g;
        return true;
    }

private:
    static constexpr std::size_t kYears = 2048 - 1901 + 1;

    static std::size_t IndexOf(const Date& l)
    {
        return ((std::size_t{l.year} - 1901) * 24 + (std::size_t{l.month} - 1) * 2 + l.leap) * 30 + l.day - 1;
    }

    std::vector<Date> m_gregorianOf;
};

}  // namespace lunar_bench
