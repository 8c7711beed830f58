/*
 * Keeps one process-wide callback pointer and sends unit messages through it. RaiseUnitEvent and
 * ReportUnitDestroyed pack their values into a code and two pointer-sized integers and pass them
 * to CallRuntimeNotify, which tests for an empty slot. A message sent before the hand-over is
 * dropped with result 0, not queued.
 */
#include "lunar/unit/runtime_notify.h"

#include <cassert>
#include <cstddef>

namespace lunar {

namespace {

rtabi::RuntimeNotifyCallback runtimeCallback = nullptr;

}  // namespace

std::int32_t LunarLibraryNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2)
{
    return SetRuntimeNotifyCallback(code, p1, p2);
}

std::int32_t SetRuntimeNotifyCallback(std::int32_t code, std::intptr_t p1, std::intptr_t /*p2*/)
{
    if (code != rtabi::NotifyHandOverCallback)
        return -1;
    runtimeCallback = reinterpret_cast<rtabi::RuntimeNotifyCallback>(p1);
    return 0;
}

std::int32_t CallRuntimeNotify(std::int32_t code, std::intptr_t p1, std::intptr_t p2)
{
    if (runtimeCallback == nullptr)
        return 0;
    return runtimeCallback(code, p1, p2);
}

std::int32_t RaiseUnitEvent(rtabi::WindowId windowId, rtabi::UnitId unitId, std::int32_t eventIndex,
                            std::initializer_list<std::int32_t> arguments)
{
    assert(arguments.size() <= static_cast<std::size_t>(rtabi::kEventArgumentSlots));
    // Sent by address from this stack frame, so it is valid only until the callback returns.
    rtabi::EventNotifyRecord record;
    record.windowId = windowId;
    record.unitId = unitId;
    record.eventIndex = eventIndex;
    for (const std::int32_t argument : arguments) {
        // The assert vanishes in NDEBUG builds, so this test is what keeps a sixth argument from
        // being written past the slots.
        if (record.argumentCount == rtabi::kEventArgumentSlots)
            break;
        record.arguments[record.argumentCount++] = argument;
    }
    record.hasResult = 0;
    record.result = 0;
    return CallRuntimeNotify(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&record), 0);
}

std::int32_t ReportUnitDestroyed(rtabi::WindowId windowId, rtabi::UnitId unitId)
{
    return CallRuntimeNotify(rtabi::NotifyUnitDestroyed, static_cast<std::intptr_t>(windowId),
                             static_cast<std::intptr_t>(unitId));
}

}  // namespace lunar
