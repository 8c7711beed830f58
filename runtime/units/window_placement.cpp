/*
 * Centres a window on one monitor; the monitors come in as a plain list, so the placement itself
 * asks nothing of the display.
 */
#include "runtime/units/window_placement.h"

#include <wx/display.h>

#include <algorithm>

#include "runtime/units/window_unit.h"

namespace runtime {

wxPoint CentredOnPrimaryMonitor(std::span<const MonitorArea> monitors, wxSize window)
{
    if (monitors.empty())
        return {0, 0};
    const auto primary = std::ranges::find_if(monitors, &MonitorArea::primary);
    const wxRect area = (primary != monitors.end() ? *primary : monitors.front()).geometry;
    // A monitor need not start at (0, 0): on one of 1920x1080 at (1920, 0), an 800x600 window goes
    // to (2480, 240).
    return area.GetTopLeft() + CentredPosition(area.GetSize(), window);
}

std::vector<MonitorArea> DisplayMonitors()
{
    std::vector<MonitorArea> monitors;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        monitors.push_back({display.GetGeometry(), display.IsPrimary()});
    }
    return monitors;
}

}  // namespace runtime
