/*
 * Turns a day number from the grid into a lunar date and raises a unit event that carries it.
 */
#include "lunar/unit/lunar_day_event.h"

#include "lunar/lunar_date.h"
#include "lunar/unit/runtime_notify.h"
#include "platform/ole_date.h"

namespace lunar {

std::int32_t RaiseLunarDayEvent(rtabi::WindowId windowId, rtabi::UnitId unitId, std::int32_t eventIndex,
                                std::int32_t dayNumber)
{
    LunarDate lunar;
    lunar.Clear();
    // Day 45292 splits into 2024-01-01 and sends 2023, 11, 20, 0. A number that does not split
    // skips the conversion and sends the cleared fields.
    if (const auto parts = platform::SplitDate(static_cast<platform::DATE>(dayNumber))) {
        GregorianToLunar(static_cast<std::uint16_t>(parts->year), static_cast<std::uint16_t>(parts->month),
                         static_cast<std::uint16_t>(parts->day), lunar.year, lunar.month, lunar.day,
                         lunar.leap);
    }
    return RaiseUnitEvent(windowId, unitId, eventIndex,
                          {lunar.year, lunar.month, lunar.day, lunar.leap != 0 ? 1 : 0});
}

}  // namespace lunar
