#include "platform/ole_date.h"

#include <chrono>
#include <cmath>

namespace platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Day 0 of a DATE.
constexpr std::chrono::sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

// Days from 1899-12-30 to a valid Gregorian date.
constexpr std::int64_t DaysFromCivil(const std::chrono::year_month_day& date)
{
    return (std::chrono::sys_days{date} - kEpoch).count();
}

constexpr std::chrono::year_month_day CivilFromDays(std::int64_t days)
{
    return std::chrono::year_month_day{kEpoch + std::chrono::days{days}};
}

static_assert(DaysFromCivil(std::chrono::year{1901} / 2 / 19) == 416);
static_assert(DaysFromCivil(std::chrono::year{100} / 1 / 1) == -657434);

bool InRange(DATE date)
{
    return date >= kMinDate && date <= kMaxDate;
}

// The calendar day number and the second of that day, rounded to the nearest second.
struct DayAndSecond {
    std::int64_t day;
    std::int64_t second;
};

DayAndSecond ToDayAndSecond(DATE date)
{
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

std::optional<DATE> MakeDate(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;  // a day the month does not have
    }
    const auto days = static_cast<double>(DaysFromCivil(date));
    const double time = static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    return days >= 0 ? days + time : days - time;
}

std::optional<DateTimeParts> SplitDate(DATE date)
{
    if (!InRange(date)) {
        return std::nullopt;  // NaN fails the comparison too
    }
    const DayAndSecond split = ToDayAndSecond(date);
    const std::chrono::year_month_day civil = CivilFromDays(split.day);
    const int year = static_cast<int>(civil.year());
    if (year > 9999) {
        return std::nullopt;  // 9999-12-31 23:59:59.5 and later round past the last day
    }
    const int seconds = static_cast<int>(split.second);
    return DateTimeParts{year,
                         static_cast<int>(static_cast<unsigned>(civil.month())),
                         static_cast<int>(static_cast<unsigned>(civil.day())),
                         seconds / 3600,
                         seconds / 60 % 60,
                         seconds % 60};
}

std::int32_t WholeDays(DATE date)
{
    if (!InRange(date)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::trunc(date));
}

std::optional<int> SundayFirstWeekdayOf(DATE date)
{
    if (!SplitDate(date)) {
        return std::nullopt;
    }
    // 1899-12-30 (day 0) was a Saturday, weekday 7.
    const std::int64_t day = ToDayAndSecond(date).day;
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

}  // namespace platform
