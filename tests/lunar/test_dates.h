#pragma once

// Plain dates for the rows of the lunar tests: comparable, and printed as dates in failure
// messages.

#include <cstdint>
#include <ostream>

namespace lunar {

// A Gregorian date, or the numbers of one.
struct Ymd {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
};

inline bool operator==(Ymd a, Ymd b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

inline void PrintTo(Ymd d, std::ostream* os)
{
    *os << d.year << '-' << d.month << '-' << d.day;
}

// A lunar date with its leap flag.
struct Lunar {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t day;
    std::uint8_t leap;
};

inline bool operator==(Lunar a, Lunar b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.leap == b.leap;
}

inline void PrintTo(Lunar d, std::ostream* os)
{
    *os << "lunar " << d.year << '-' << d.month << '-' << d.day << (d.leap ? " (leap)" : "");
    if (d.leap > 1) {
        *os << " leap=" << int{d.leap};
    }
}

}  // namespace lunar
