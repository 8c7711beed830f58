// The calendar component's one channel to the runtime: the notification callback that the runtime
// hands to the component's notify function at start-up, and the two messages the component's unit
// windows send through it (raise a unit event, report the end of a unit window).
//
// All calls come on the GUI thread. The callback slot is process-wide, empty until the runtime's
// first hand-over, and is written at start-up before any unit exists; nothing is locked.
#pragma once

#include "abi/notify.h"
#include "abi/values.h"

#include <cstdint>
#include <initializer_list>

namespace lunar {

// The component's notify function, named in its library record: answers the hand-over of the
// callback (code 1) with 0 and every other code with -1.
std::int32_t LunarLibraryNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

// Code 1: p1 becomes the callback (taken unchecked; a later hand-over replaces it, a null p1
// empties the slot) and the result is 0. Any other code (the runtime also sends 6 at program end
// and 8 with a data-type number) returns -1 and leaves the slot as it is. p2 plays no part.
std::int32_t SetRuntimeNotifyCallback(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

// Calls the held callback with (code, p1, p2) and returns its result; returns 0 and calls nothing
// while no callback is held.
std::int32_t CallRuntimeNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

// Raises event eventIndex of the unit (windowId, unitId) with up to five 32-bit arguments: fills an
// EventNotifyRecord (unused slots 0, has-result flag and result 0) and sends it as NotifyEvent. The
// bound handler has run when this returns; the result is CallRuntimeNotify's. More than five
// arguments is a programming error: only the first five are sent.
std::int32_t RaiseUnitEvent(rtabi::WindowId windowId, rtabi::UnitId unitId, std::int32_t eventIndex,
                            std::initializer_list<std::int32_t> arguments = {});

// Tells the runtime that the window of unit (windowId, unitId) is gone (NotifyUnitDestroyed).
std::int32_t ReportUnitDestroyed(rtabi::WindowId windowId, rtabi::UnitId unitId);

}  // namespace lunar
