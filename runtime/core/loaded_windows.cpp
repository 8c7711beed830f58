#include "runtime/core/loaded_windows.h"

#include <algorithm>

#include "runtime/core/events.h"
#include "runtime/core/gui_hooks.h"
#include "runtime/core/libraries.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/unit_properties.h"

namespace runtime {
namespace {

std::vector<std::unique_ptr<LoadedWindow>>& Registry()
{
    static std::vector<std::unique_ptr<LoadedWindow>> windows;
    return windows;
}

// Ends the hold-back however the load ends.
class HoldEvents {
public:
    HoldEvents() { BeginHoldingEvents(); }
    ~HoldEvents() { EndHoldingEvents(); }
    HoldEvents(const HoldEvents&) = delete;
    HoldEvents& operator=(const HoldEvents&) = delete;
};

CommonProperties CommonFromRow(const UnitTemplate& row)
{
    CommonProperties common;
    common.left = row.left;
    common.top = row.top;
    common.width = row.width;
    common.height = row.height;
    common.visible = (row.flags & kUnitVisible) != 0;
    common.disabled = (row.flags & kUnitDisabled) != 0;
    return common;
}

// Creates one unit of a loading window and gives it its row's property values. False when its
// type is not registered or the type cannot create it.
bool CreateUnit(LoadedWindow& window, const UnitTemplate& row, wxWindow* parent)
{
    UnitType* type = FindUnitType(row.type);
    if (type == nullptr) {
        return false;
    }
    auto loaded = std::make_unique<LoadedUnit>();
    loaded->row = &row;
    loaded->type = type;
    loaded->common = CommonFromRow(row);
    loaded->controlId = static_cast<std::int32_t>(window.units.size());
    loaded->unit = type->Create({.row = &row,
                                 .windowId = window.id,
                                 .parent = parent,
                                 .storedData = row.storedData,
                                 .controlId = loaded->controlId});
    if (loaded->unit == nullptr) {
        return false;
    }
    window.units.push_back(std::move(loaded));
    for (const PropertyValue& value : row.properties) {
        WriteUnitProperty(window.id, row.id, value.index, -1, value.value);
    }
    return true;
}

void RemoveWindow(rtabi::WindowId id)
{
    auto& windows = Registry();
    auto found =
        std::find_if(windows.begin(), windows.end(), [id](const auto& window) { return window->id == id; });
    if (found == windows.end()) {
        return;
    }
    // Taken out of the registry before it is destroyed, so that reports of units going with it
    // find nothing to forget.
    std::unique_ptr<LoadedWindow> removed = std::move(*found);
    windows.erase(found);
}

}  // namespace

LoadedWindow* FindWindow(rtabi::WindowId window)
{
    for (const auto& loaded : Registry()) {
        if (loaded->id == window) {
            return loaded.get();
        }
    }
    return nullptr;
}

LoadedUnit* FindUnit(rtabi::WindowId window, rtabi::UnitId unit)
{
    LoadedWindow* loaded = FindWindow(window);
    if (loaded == nullptr) {
        return nullptr;
    }
    for (const auto& candidate : loaded->units) {
        if (candidate->row->id == unit) {
            return candidate->unit != nullptr ? candidate.get() : nullptr;
        }
    }
    return nullptr;
}

std::vector<LoadedWindow*> LoadedWindows()
{
    std::vector<LoadedWindow*> windows;
    for (const auto& loaded : Registry()) {
        windows.push_back(loaded.get());
    }
    return windows;
}

bool LoadWindow(rtabi::WindowId id)
{
    if (FindWindow(id) != nullptr) {
        return true;
    }
    const WindowTemplate* windowTemplate = FindWindowTemplate(id);
    if (windowTemplate == nullptr) {
        return false;
    }
    const GuiHooks& hooks = CurrentGuiHooks();
    {
        HoldEvents hold;
        auto owned = std::make_unique<LoadedWindow>();
        owned->windowTemplate = windowTemplate;
        owned->id = id;
        LoadedWindow& window = *owned;
        Registry().push_back(std::move(owned));

        // A window has no parent: it is a top-level window of its own.
        bool created = CreateUnit(window, windowTemplate->window, nullptr);
        for (const UnitTemplate& row : windowTemplate->units) {
            if (!created) {
                break;
            }
            created = CreateUnit(window, row, window.WindowUnit().unit->Window());
        }
        if (!created) {
            // The windows made so far go too, the last first; the window unit's goes last. Each
            // unit object leaves its entry first, so that a unit reporting the end of its window
            // while it is destroyed finds nothing to forget.
            for (auto unit = window.units.rbegin(); unit != window.units.rend(); ++unit) {
                if (std::unique_ptr<Unit> doomed = std::move((*unit)->unit)) {
                    doomed->DestroyWindow();
                }
            }
            RemoveWindow(id);
            return false;
        }
        // The queue is pumped before the window is shown, so that what the units queued while
        // being created is dropped and the first picture on the screen is the completed window.
        if (hooks.pumpEvents != nullptr) {
            hooks.pumpEvents();
        }
        if (hooks.windowLoaded != nullptr) {
            hooks.windowLoaded(window);
        }
        window.loading = false;
    }
    RaiseEvent(id, windowTemplate->window.id, 0);
    return true;
}

void ForgetUnit(rtabi::WindowId window, rtabi::UnitId unit)
{
    LoadedWindow* loaded = FindWindow(window);
    if (loaded == nullptr) {
        return;
    }
    for (const auto& candidate : loaded->units) {
        if (candidate->row->id == unit) {
            candidate->unit.reset();
        }
    }
}

void ForgetWindow(rtabi::WindowId window)
{
    RemoveWindow(window);
}

void RecreateUnit(rtabi::WindowId window, LoadedUnit& unit)
{
    LoadedWindow* loaded = FindWindow(window);
    if (loaded == nullptr || unit.unit == nullptr) {
        return;
    }
    // The old object leaves the registry first: the report of its window's end finds nothing.
    std::unique_ptr<Unit> old = std::move(unit.unit);
    std::vector<std::uint8_t> stored = old->StoredData();
    wxWindow* parent = nullptr;
    if (&unit != &loaded->WindowUnit()) {
        parent = loaded->WindowUnit().unit != nullptr ? loaded->WindowUnit().unit->Window() : nullptr;
    }
    old->DestroyWindow();
    old.reset();
    unit.unit = unit.type->Create({.row = unit.row,
                                   .windowId = window,
                                   .parent = parent,
                                   .storedData = stored,
                                   .controlId = unit.controlId});
    if (unit.unit == nullptr) {
        RuntimeError("重新创建单元失败");
    }
}

}  // namespace runtime
