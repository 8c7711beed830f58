// The timer unit (0x00010020): raises its event 0 every interval; it has no window.
#pragma once

#include <cstdint>

#include "abi/values.h"
#include "runtime/core/property_index.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kTimerUnitType = 0x00010020;

// Own properties of the timer, each at PropertyIndex 8 + its own index.
inline constexpr OwnPropertyIndex kTimerInterval{0};  // 8 milliseconds; > 0 runs, 0 stops, a
                                                      // negative value counts as 0
inline constexpr std::size_t kTimerPropertyCount = 1;

UnitType& TimerUnitType();

}  // namespace runtime
