// The registry of loaded windows and their units, and the loading of a window from its template.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "abi/values.h"
#include "runtime/core/unit_type.h"
#include "runtime/core/window_template.h"

namespace runtime {

// One unit of a loaded window; `unit` is empty once the unit has been forgotten (its window was
// destroyed). The window itself is the first LoadedUnit of its window.
struct LoadedUnit {
    const UnitTemplate* row = nullptr;
    UnitType* type = nullptr;
    std::unique_ptr<Unit> unit;
    CommonProperties common;
    std::int32_t controlId = 0;
};

struct LoadedWindow {
    const WindowTemplate* windowTemplate = nullptr;
    rtabi::WindowId id = 0;
    bool loading = true;                             // true until every unit exists and the window is shown
    std::vector<std::unique_ptr<LoadedUnit>> units;  // the window first, then template order

    LoadedUnit& WindowUnit() { return *units.front(); }
};

// The loaded window with this id, or nullptr.
LoadedWindow* FindWindow(rtabi::WindowId window);

// The live unit (window, unit) of a loaded window, or nullptr (window not loaded, no such unit,
// or the unit forgotten). The window's own UnitId finds the window unit.
LoadedUnit* FindUnit(rtabi::WindowId window, rtabi::UnitId unit);

// Every loaded window, in loading order.
std::vector<LoadedWindow*> LoadedWindows();

// Creates the window of template `window` and then each of its units in template order, with
// events held back throughout: each unit is created by its type and then given its row's
// property values in order; then queued events are pumped (and dropped), the GUI hook lays the
// window out and shows it, hold-back ends, and the window's event 0 is raised before this
// returns. False, with nothing left loaded, when the program has no such template, a type is not
// registered or a creation fails; the units made until then get DestroyWindow(), last first. A
// window that is already loaded is not loaded again (true).
bool LoadWindow(rtabi::WindowId window);

// Forgets a unit whose window is gone (NotifyUnitDestroyed); the runtime no longer touches it.
void ForgetUnit(rtabi::WindowId window, rtabi::UnitId unit);

// Forgets a window and all its units (the GUI layer calls it when the window is destroyed).
void ForgetWindow(rtabi::WindowId window);

// Re-creates a unit from its own stored data, as a write that asks for it requires.
void RecreateUnit(rtabi::WindowId window, LoadedUnit& unit);

}  // namespace runtime
