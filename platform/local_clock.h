// The program's one clock: the local date and time that the runtime's date-time command, a new
// month grid and a calendar unit's stored date start from. Tests put a fixed or stepping clock in
// its place, so that nothing depends on the real date or time of day.
#pragma once

#include <functional>

#include "platform/ole_date.h"

namespace platform {

// Gives the local date and time as a DATE; it may carry a fraction of a second.
using LocalClock = std::function<DATE()>;

// Makes `clock` the source of CurrentLocalDateTime; an empty function restores the system's local
// time.
void SetLocalClock(LocalClock clock);

// The local date and time now, from the clock, rounded to the whole second. A clock value that no
// date holds (NaN, outside kMinDate..kMaxDate) is handed on as it is.
DATE CurrentLocalDateTime();

}  // namespace platform
