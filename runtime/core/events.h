// Unit events: dispatch to the handlers that the window templates bind, the hold-back while a
// window loads, and the notification callback that support libraries raise their events with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "abi/values.h"

namespace runtime {

// Runs the handler bound to (window, unit, event) in the loaded window's template with the
// event's 32-bit arguments, and gives back the handler's value when it returns one. Nothing
// runs (nullopt) for an unbound event, a window that is not loaded, or while events are held
// back: such an event is dropped, not queued.
std::optional<std::int32_t> RaiseEvent(rtabi::WindowId window, rtabi::UnitId unit, std::int32_t event,
                                       std::span<const std::int32_t> arguments = {});

// Events are held back from the first BeginHoldingEvents to its matching EndHoldingEvents (they
// nest). Loading a window holds them back; before it lets them through again it pumps the GUI's
// queue, so events that units queued while being created are dropped.
void BeginHoldingEvents();
void EndHoldingEvents();
bool EventsHeldBack();

// The RuntimeNotifyCallback handed to every support library with code 1. NotifyEvent (2008): p1
// is the address of an EventNotifyRecord; its event is raised as RaiseEvent does, and when the
// bound handler returns a value the record's has-result flag becomes 1 and its result the value;
// the result is 1 when a handler ran, else 0. NotifyUnitDestroyed (2000): p1 WindowId, p2 UnitId;
// the runtime forgets the unit; result 0. Any other code: -1.
std::int32_t RuntimeNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2);

}  // namespace runtime
