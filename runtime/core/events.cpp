/*
 * Routes unit events to the handlers bound in a loaded window's template. Program code enters
 * through RaiseEvent and support libraries through RuntimeNotify; both go through Dispatch, so the
 * same conditions decide whether an event is dropped. The hold depth is one counter shared by all
 * windows, so loading one window silences the events of the others as well.
 */
#include "runtime/core/events.h"

#include <algorithm>

#include "abi/notify.h"
#include "runtime/core/loaded_windows.h"

namespace runtime {
namespace {

int g_holdDepth = 0;

// The first matching binding wins; a later duplicate for the same unit and event is never reached.
const EventBinding* FindBinding(const WindowTemplate& windowTemplate, rtabi::UnitId unit, std::int32_t event)
{
    for (const EventBinding& binding : windowTemplate.bindings) {
        if (binding.unit == unit && binding.event == event) {
            return &binding;
        }
    }
    return nullptr;
}

// What a raised event came to: whether a bound handler ran, and the value it returned if any.
struct Dispatched {
    bool ran = false;
    std::optional<std::int32_t> value;
};

Dispatched Dispatch(rtabi::WindowId window, rtabi::UnitId unit, std::int32_t event,
                    std::span<const std::int32_t> arguments)
{
    if (EventsHeldBack()) {
        return {};
    }
    LoadedWindow* loaded = FindWindow(window);
    // A window can be found while it is still loading, so its own flag is tested besides the
    // global hold.
    if (loaded == nullptr || loaded->loading) {
        return {};
    }
    const EventBinding* binding = FindBinding(*loaded->windowTemplate, unit, event);
    if (binding == nullptr) {
        return {};
    }
    // A value handler takes precedence over a plain one. Nothing of the window or binding is
    // touched after the handler returns.
    if (binding->valueHandler != nullptr) {
        return {.ran = true, .value = binding->valueHandler(arguments)};
    }
    if (binding->handler != nullptr) {
        binding->handler();
    }
    return {.ran = true, .value = std::nullopt};
}

}  // namespace

std::optional<std::int32_t> RaiseEvent(rtabi::WindowId window, rtabi::UnitId unit, std::int32_t event,
                                       std::span<const std::int32_t> arguments)
{
    return Dispatch(window, unit, event, arguments).value;
}

void BeginHoldingEvents()
{
    ++g_holdDepth;
}

void EndHoldingEvents()
{
    // A surplus call is ignored, so the depth cannot go negative and cancel out a later
    // BeginHoldingEvents.
    if (g_holdDepth > 0) {
        --g_holdDepth;
    }
}

bool EventsHeldBack()
{
    return g_holdDepth > 0;
}

std::int32_t RuntimeNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2)
{
    switch (code) {
    case rtabi::NotifyEvent: {
        auto* record = reinterpret_cast<rtabi::EventNotifyRecord*>(p1);
        if (record == nullptr) {
            return 0;
        }
        // The count comes from the library, so it is limited to the record's slots: -3 becomes 0,
        // and a too large count becomes kEventArgumentSlots.
        const auto count =
            static_cast<std::size_t>(std::clamp(record->argumentCount, 0, rtabi::kEventArgumentSlots));
        const Dispatched dispatched = Dispatch(record->windowId, record->unitId, record->eventIndex,
                                               std::span<const std::int32_t>(record->arguments, count));
        // Without a value, both result fields stay as the caller set them. The record must remain
        // valid while the handler runs, because it is written afterwards.
        if (dispatched.value.has_value()) {
            record->hasResult = 1;
            record->result = *dispatched.value;
        }
        return dispatched.ran ? 1 : 0;
    }
    case rtabi::NotifyUnitDestroyed:
        ForgetUnit(static_cast<rtabi::WindowId>(p1), static_cast<rtabi::UnitId>(p2));
        return 0;
    default: return -1;
    }
}

}  // namespace runtime
