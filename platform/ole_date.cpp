#include "platform/ole_date.h"

#include <cmath>

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int MonthLength(int year, int month) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Days from 1899-12-30 to a Gregorian date, counted in 400-year eras from 0000-03-01 so that
// the leap day falls at the end of each counted year.
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;                                   // [0, 399]
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // [0, 146096]
    constexpr std::int64_t kEpochFromEra0 = 693899;  // 0000-03-01 to 1899-12-30
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - kEpochFromEra0;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

constexpr CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 693899;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = static_cast<int>(z - era * 146097);                              // [0, 146096]
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
    const int mp = (5 * dayOfYear + 2) / 153;                                             // [0, 11]
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;                                   // [1, 31]
    const int month = mp < 10 ? mp + 3 : mp - 9;                                          // [1, 12]
    const int year = static_cast<int>(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

static_assert(DaysFromCivil(1899, 12, 30) == 0);
static_assert(DaysFromCivil(1901, 2, 19) == 416);
static_assert(DaysFromCivil(100, 1, 1) == -657434);
static_assert(CivilFromDays(416).year == 1901 && CivilFromDays(416).day == 19);

bool InRange(DATE date) { return date >= kMinDate && date <= kMaxDate; }

// The calendar day number and the second of that day, rounded to the nearest second.
struct DayAndSecond {
    std::int64_t day;
    std::int64_t second;
};

DayAndSecond ToDayAndSecond(DATE date) {
    double wholePart = 0.0;
    const double fraction = std::modf(date, &wholePart);
    DayAndSecond result{static_cast<std::int64_t>(wholePart),
                        std::llround(std::fabs(fraction) * kSecondsPerDay)};
    if (result.second >= kSecondsPerDay) {
        // Rounded up past the day's end: the time is the next calendar day's midnight.
        result.second -= kSecondsPerDay;
        result.day += 1;
    }
    return result;
}

}  // namespace

std::optional<DATE> MakeDate(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > MonthLength(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    const auto days = static_cast<double>(DaysFromCivil(year, month, day));
    const double time = static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    return days >= 0 ? days + time : days - time;
}

std::optional<DateTimeParts> SplitDate(DATE date) {
    if (!InRange(date)) {
        return std::nullopt;  // NaN fails the comparison too
    }
    const DayAndSecond split = ToDayAndSecond(date);
    const CivilDate civil = CivilFromDays(split.day);
    if (civil.year > 9999) {
        return std::nullopt;
    }
    const int seconds = static_cast<int>(split.second);
    return DateTimeParts{civil.year, civil.month,        civil.day,
                         seconds / 3600, seconds / 60 % 60, seconds % 60};
}

std::int32_t WholeDays(DATE date) {
    if (!InRange(date)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::trunc(date));
}

std::optional<int> DayOfWeekOf(DATE date) {
    if (!SplitDate(date)) {
        return std::nullopt;
    }
    // 1899-12-30 (day 0) was a Saturday, weekday 7.
    const std::int64_t day = ToDayAndSecond(date).day;
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

}  // namespace platform
