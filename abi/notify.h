// The notification channel between the runtime and a support library: the callback the runtime
// hands to each library's notify function, its codes, and the record of a unit event.
// Layout rule: abi/values.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abi/values.h"

namespace rtabi {

// (code, p1, p2) -> an integer. p1 and p2 are pointer-sized: for NotifyEvent p1 carries the
// address of an EventNotifyRecord, and code 1 hands over the callback itself in p1.
using RuntimeNotifyCallback = std::int32_t (*)(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

// A library's notify function, named in its LibraryInfoRecord; same shape as the callback.
using LibraryNotifyFunction = std::int32_t (*)(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

// Runtime to library: p1 is the RuntimeNotifyCallback, sent once at start-up before any unit of
// the library exists.
inline constexpr std::int32_t NotifyHandOverCallback = 1;
// Runtime to library: the program is ending; sent during the runtime's clean-up.
inline constexpr std::int32_t NotifyProgramEnd = 6;
// Runtime to library: p1 is the number (from 1) of one of the library's data types, sent at
// start-up after the callback for every data type the runtime registers.
inline constexpr std::int32_t NotifyDataType = 8;
// Library to runtime: a unit window is gone; p1 WindowId, p2 UnitId. The runtime forgets the unit.
inline constexpr std::int32_t NotifyUnitDestroyed = 2000;
// Library to runtime: raise a unit event; p1 the address of an EventNotifyRecord, p2 0. The bound
// handler has run when the call returns.
inline constexpr std::int32_t NotifyEvent = 2008;

inline constexpr int kEventArgumentSlots = 5;

// Filled by the sender (hasResult and result 0); the runtime reads it during the call and writes
// the last two fields when the bound handler returns a value, so it may live on the sender's
// stack. Little-endian 32-bit fields, 44 bytes on every build.
struct EventNotifyRecord {
    WindowId windowId = 0;
    UnitId unitId = 0;
    std::int32_t eventIndex = 0;
    std::int32_t argumentCount = 0;  // 0..5; the first argumentCount slots are read
    std::int32_t arguments[kEventArgumentSlots] = {};
    std::int32_t hasResult = 0;
    std::int32_t result = 0;
};
static_assert(sizeof(EventNotifyRecord) == 44);
static_assert(offsetof(EventNotifyRecord, windowId) == 0);
static_assert(offsetof(EventNotifyRecord, unitId) == 4);
static_assert(offsetof(EventNotifyRecord, eventIndex) == 8);
static_assert(offsetof(EventNotifyRecord, argumentCount) == 12);
static_assert(offsetof(EventNotifyRecord, arguments) == 16);
static_assert(offsetof(EventNotifyRecord, hasResult) == 36);
static_assert(offsetof(EventNotifyRecord, result) == 40);

}  // namespace rtabi
