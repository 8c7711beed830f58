#include "platform/local_clock.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace platform {

namespace {

LocalClock& Clock()
{
    static LocalClock clock;
    return clock;
}

// The system's local time, read to the second; a leap second counts as the minute's last second.
DATE SystemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    std::min(local.tm_sec, 59))
        .value_or(0.0);
}

}  // namespace

void SetLocalClock(LocalClock clock)
{
    Clock() = std::move(clock);
}

DATE CurrentLocalDateTime()
{
    const DATE now = Clock() ? Clock()() : SystemLocalTime();
    // SplitDate rounds to the nearest second; the DATE made from its parts has no fraction of one.
    const auto parts = SplitDate(now);
    if (!parts) {
        return now;
    }
    return MakeDate(parts->year, parts->month, parts->day, parts->hour, parts->minute, parts->second)
        .value_or(now);
}

}  // namespace platform
