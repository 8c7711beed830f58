// Pumping the event loop of a GUI test until the X server and the toolkit have caught up.
#pragma once

#include <wx/app.h>

#include <chrono>
#include <thread>

namespace testsupport {

// Processes pending events for about `ms` milliseconds.
inline void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace testsupport
