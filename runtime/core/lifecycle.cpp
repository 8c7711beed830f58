/*
 * Drives the runtime from set-up to normal exit and back to a blank state. RuntimeInit needs a
 * program with at least one window template, and LoadStartWindow then works on those templates.
 * Failures go to RuntimeError, which ends the process, so callers get no error code. The GUI hooks
 * kept here are read by LoadWindow, which skips an empty hook, so they have to be set before the
 * first window loads.
 */
#include "runtime/core/lifecycle.h"

#include "platform/local_clock.h"
#include "runtime/core/cleanup.h"
#include "runtime/core/commands.h"
#include "runtime/core/events.h"
#include "runtime/core/gui_hooks.h"
#include "runtime/core/libraries.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/unit_type.h"

namespace runtime {
namespace {

bool g_initialised = false;

GuiHooks& Hooks()
{
    static GuiHooks hooks;
    return hooks;
}

// Every binding must name the window's own unit or one of its units.
void CheckBindings(const WindowTemplate& windowTemplate)
{
    for (const EventBinding& binding : windowTemplate.bindings) {
        bool found = binding.unit == windowTemplate.window.id;
        for (const UnitTemplate& row : windowTemplate.units) {
            found = found || row.id == binding.unit;
        }
        // One handler of either kind is enough. The first bad binding ends the process, so later
        // ones are not reported.
        if (!found || (binding.handler == nullptr && binding.valueHandler == nullptr)) {
            RuntimeError("窗口模板的事件绑定无效: 单元 " + std::to_string(binding.unit) + " 事件 " +
                         std::to_string(binding.event));
        }
    }
}

}  // namespace

void SetGuiHooks(const GuiHooks& hooks)
{
    Hooks() = hooks;
}

const GuiHooks& CurrentGuiHooks()
{
    return Hooks();
}

void RuntimeInit()
{
    if (g_initialised) {
        return;
    }
    if (Program().windows.empty()) {
        RuntimeError("没有程序定义");
    }
    RegisterCoreCommands();
    StartLibraries();
    for (const WindowTemplate* windowTemplate : Program().windows) {
        CheckBindings(*windowTemplate);
    }
    // Set last, after every check has passed.
    g_initialised = true;
}

void LoadStartWindow(rtabi::WindowId window)
{
    if (!LoadWindow(window)) {
        RuntimeError(kLoadStartWindowFailed);
    }
}

void RuntimeCleanup()
{
    RunCleanups();
    StopLibraries();
}

void ResetRuntimeState()
{
    // LoadedWindows returns a separate list of pointers, so erasing from the registry does not
    // disturb this loop.
    for (LoadedWindow* window : LoadedWindows()) {
        ForgetWindow(window->id);
    }
    ForgetCleanups();
    ForgetLibraries();
    ForgetUnitTypes();
    platform::SetLocalClock({});
    Hooks() = {};
    g_initialised = false;
}

}  // namespace runtime
