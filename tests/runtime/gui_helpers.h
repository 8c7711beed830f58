// Helpers for the runtime's GUI tests: pumping the event loop until the X server has caught up.
#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/event_pump.h"

namespace runtime::testing {

using testsupport::PumpFor;

// Processes events until `done` holds or `timeoutMs` passes; returns whether it held.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace runtime::testing
