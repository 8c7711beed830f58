// The events that the component's unit windows raise for one day of their month grid (the mouse
// over a day, a right click on one): the grid names the day by its whole day number, and the
// event carries that day's lunar date.
#pragma once

#include <cstdint>

#include "abi/values.h"

namespace lunar {

// Raises event eventIndex of unit (windowId, unitId) with four arguments: the lunar year, month
// and day of the day dayNumber (days since 1899-12-30) and its leap flag, 1 or 0. A day without a
// lunar date (before 1901-02-19 or after 2048-12-31) still raises the event, with four zeros.
// The result is the runtime's, as RaiseUnitEvent gives it.
std::int32_t RaiseLunarDayEvent(rtabi::WindowId windowId, rtabi::UnitId unitId, std::int32_t eventIndex,
                                std::int32_t dayNumber);

}  // namespace lunar
