// Where a window opens on a screen of one or more monitors.
#pragma once

#include <wx/gdicmn.h>

#include <span>
#include <vector>

namespace runtime {

// One monitor of the screen: its rectangle in screen coordinates, and whether it is the primary
// monitor, the one whose width and height count as the screen's.
struct MonitorArea {
    wxRect geometry;
    bool primary = false;
};

// Where a centred window goes: CentredPosition within the primary monitor, from that monitor's
// top-left corner. Without a primary monitor the
// first one counts as primary; without any monitor the window goes to (0, 0).
wxPoint CentredOnPrimaryMonitor(std::span<const MonitorArea> monitors, wxSize window);

// The monitors of the display the program runs on, as the toolkit reports them.
std::vector<MonitorArea> DisplayMonitors();

}  // namespace runtime
