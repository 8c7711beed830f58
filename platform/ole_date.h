// OLE automation dates: the one date-time value of the whole program.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Days since 1899-12-30 00:00; the fraction is the time of day. Before 1899-12-30 the integer
// part counts the days back and the fraction, taken without its sign, is still the time counted
// forward from that day's start: -1.25 is 1899-12-29 06:00.
using DATE = double;

// The broken-down Gregorian date and time of day of a DATE, in the years 100..9999.
struct DateTimeParts {
    int year = 0;    // 100..9999
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// The range of values that hold a date of the years 100..9999: from 0100-01-01 23:59:59 (the
// day counted back furthest, with the largest time) to 9999-12-31 23:59:59.
inline constexpr DATE kMinDate = -657434.0 - 86399.0 / 86400.0;
inline constexpr DATE kMaxDate = 2958465.0 + 86399.0 / 86400.0;

// The DATE of a Gregorian date and time; nullopt when a part is out of range (year 100..9999,
// month 1..12, day within the month, hour 0..23, minute and second 0..59).
std::optional<DATE> MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The Gregorian parts of a DATE, rounded to the nearest whole second (23:59:59.6 is the next
// day's 00:00:00); nullopt for NaN or a value outside kMinDate..kMaxDate.
std::optional<DateTimeParts> SplitDate(DATE date);

// The whole-day number of a date: the value truncated toward zero to a signed 32-bit integer,
// that is the days since 1899-12-30 of its day (1901-02-19 gives 416). Values outside
// kMinDate..kMaxDate (and NaN) give 0.
std::int32_t WholeDays(DATE date);

// The weekday of a DATE's day (after rounding to the second), counted from Sunday: 1 Sunday ..
// 7 Saturday, as the runtime's weekday command gives it (the calendar's own WeekdayOf counts
// from Monday); nullopt where SplitDate refuses the value.
std::optional<int> SundayFirstWeekdayOf(DATE date);

}  // namespace platform
