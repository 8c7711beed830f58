// What the runtime's GUI layer plugs into the non-GUI model. Every hook may stay empty, which is
// how the model runs in tests without a display.
#pragma once

#include "abi/values.h"
#include "runtime/core/unit_type.h"

class wxWindow;

namespace runtime {

struct LoadedWindow;

struct GuiHooks {
    // Delivers what is queued on the GUI thread; called once every unit of a loading window
    // exists, while events are still held back and before the window is shown.
    void (*pumpEvents)() = nullptr;
    // Then: lay the window out and show it (events still held back).
    void (*windowLoaded)(LoadedWindow& window) = nullptr;
    // A hosted unit's common properties through its window (geometry, visibility, enabling):
    // read fills what the window knows; apply changes only property `index` from `common`.
    void (*readWindowCommon)(wxWindow* window, CommonProperties& common) = nullptr;
    void (*applyWindowCommon)(wxWindow* window, PropertyIndex index,
                              const CommonProperties& common) = nullptr;
    // Destroys a hosted unit's window before the unit is created anew.
    void (*destroyWindow)(wxWindow* window) = nullptr;
};

void SetGuiHooks(const GuiHooks& hooks);
const GuiHooks& CurrentGuiHooks();

}  // namespace runtime
