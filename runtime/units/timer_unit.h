// The timer unit (0x00010020): raises its event 0 every interval; it has no window.
#pragma once

#include <cstdint>

#include "abi/values.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kTimerUnitType = 0x00010020;

// Own property of the timer (PropertyIndex - 8).
enum TimerProperty : std::int32_t {
    kTimerInterval = 0,  // 8 milliseconds; > 0 runs, 0 stops, a negative value counts as 0
    kTimerPropertyCount
};

UnitType& TimerUnitType();

}  // namespace runtime
