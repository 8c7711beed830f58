/*
 * Implements the commands that act on windows, each taking a result slot, an argument count and an
 * argument array. Two of them find their window through a unit value, while the transparency
 * command takes an integer handle, such as one WindowHandleOf returned earlier. Those handles live
 * in one table shared by the whole process, which fills on request and is emptied by the windows'
 * own destroy events. The commands are reachable by number only after RegisterWindowCommands has
 * run.
 */
#include "runtime/app/window_commands.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <map>
#include <string>

#include "runtime/core/commands.h"
#include "runtime/core/libraries.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/picture/window_outline.h"
#include "runtime/x11/window_opacity.h"

namespace runtime {
namespace {

// The two maps mirror each other, so each insertion or removal must touch both. The counter only
// grows: a number is not reused after its window is gone, even if a new window gets the same
// address.
struct HandleTable {
    std::map<std::int32_t, wxWindow*> windows;
    std::map<wxWindow*, std::int32_t> handles;
    std::int32_t next = 1;
};

HandleTable& Handles()
{
    static HandleTable table;
    return table;
}

const rtabi::TypedValue& Argument(const char* command, std::int32_t count, const rtabi::TypedValue* args,
                                  std::int32_t index)
{
    // Must come before the indexing: with a count of 2, index 2 stops here instead of reading past
    // the array.
    if (args == nullptr || index >= count)
        RuntimeError(std::string(command) + ": 参数不足");
    return args[index];
}

// The loaded unit a unit value names; a window that is not loaded or a unit that does not exist
// is a runtime error.
LoadedUnit& UnitArgument(const char* command, const rtabi::TypedValue& value)
{
    if (!IsUnitValue(value))
        RuntimeError(std::string(command) + ": 参数不是单元");
    LoadedUnit* unit = FindUnit(value.low, value.high);
    if (unit == nullptr)
        RuntimeError(std::string(command) + ": 窗口未载入或单元不存在");
    return *unit;
}

// The window a unit's handle stands for: the top-level window for the window unit.
wxWindow* CommandWindowOf(const rtabi::TypedValue& value, LoadedUnit& unit)
{
    wxWindow* window = unit.unit->Window();
    LoadedWindow* loaded = FindWindow(value.low);
    // A control's value names the same loaded window in its low part, so comparing unit addresses
    // is what tells the window unit from a control on it. A control keeps its own window.
    if (window != nullptr && loaded != nullptr && &loaded->WindowUnit() == &unit)
        return wxGetTopLevelParent(window);
    return window;
}

}  // namespace

std::int32_t HandleOfWindow(wxWindow* window)
{
    if (window == nullptr)
        return 0;
    HandleTable& table = Handles();
    if (const auto found = table.handles.find(window); found != table.handles.end())
        return found->second;
    const std::int32_t handle = table.next++;
    table.windows[handle] = window;
    table.handles[window] = handle;
    window->Bind(wxEVT_DESTROY, [window, handle](wxWindowDestroyEvent& event) {
        // Destroy events also travel up from child windows. Without this comparison, the end of a
        // label would remove the handle of the window that holds it.
        if (event.GetWindow() == window) {
            Handles().windows.erase(handle);
            Handles().handles.erase(window);
        }
        event.Skip();
    });
    return handle;
}

wxWindow* WindowOfHandle(std::int32_t handle)
{
    const HandleTable& table = Handles();
    // A lookup with find leaves the table unchanged for an unknown number, where indexing would
    // add an empty entry.
    const auto found = table.windows.find(handle);
    return found != table.windows.end() ? found->second : nullptr;
}

void SetWindowShapeFromPicture(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    constexpr const char* kName = "SetWindowShapeFromPicture";
    const rtabi::TypedValue& unitValue = Argument(kName, count, args, 0);
    const rtabi::TypedValue& pictureValue = Argument(kName, count, args, 1);
    const rtabi::TypedValue& keyValue = Argument(kName, count, args, 2);
    LoadedUnit& unit = UnitArgument(kName, unitValue);
    // A control's window fails this cast and gives null, so the command answers false for it
    // without touching any outline.
    auto* window = dynamic_cast<wxNonOwnedWindow*>(CommandWindowOf(unitValue, unit));
    bool shaped = false;
    // Bytes that are no picture leave the outline as it was; a picture wholly of the key colour
    // leaves nothing of the window.
    const Picture picture = DecodePicture(ByteDataBytes(AddressOf(pictureValue)));
    if (window != nullptr && !picture.IsEmpty())
        shaped = SetWindowOutline(
            *window, ShapeRegionFromPicture(picture, static_cast<platform::Colour>(keyValue.low)));
    if (result != nullptr)
        *result = BoolValue(shaped);
}

void WindowHandleOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    constexpr const char* kName = "WindowHandleOf";
    const rtabi::TypedValue& unitValue = Argument(kName, count, args, 0);
    LoadedUnit& unit = UnitArgument(kName, unitValue);
    // With no result slot no handle is given out, though the argument checks above have still run.
    if (result != nullptr)
        *result = IntValue(HandleOfWindow(CommandWindowOf(unitValue, unit)));
}

void SetWindowTransparency(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args)
{
    // Cleared first, so that each early return below leaves an empty result. Unlike the unit
    // commands, this one ignores bad input without a runtime error.
    if (result != nullptr)
        *result = {};
    if (args == nullptr || count < 1)
        return;  // no window to change
    const std::int32_t requested = count >= 2 ? IntOf(args[1]) : 0;
    wxWindow* window = WindowOfHandle(IntOf(args[0]));
    auto* topLevel =
        window != nullptr ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
    if (topLevel == nullptr)
        return;  // a handle that names no window: nothing changes
    // The null pointer keeps a missing level apart from a real 0: a count of 1 passes null, while
    // a count of 2 with level 0 passes a pointer to 0.
    SetWindowOpacity(*topLevel, OpacityLevelFrom(count >= 2 ? &requested : nullptr));
}

void RegisterWindowCommands()
{
    RegisterCommand(kCoreLibrary, kSetWindowShapeFromPicture, &SetWindowShapeFromPicture);
    RegisterCommand(kCoreLibrary, kWindowHandleOf, &WindowHandleOf);
    RegisterCommand(kApplicationInterfaceLibrary, kSetWindowTransparency, &SetWindowTransparency);
}

}  // namespace runtime
