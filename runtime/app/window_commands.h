// The runtime commands that need windows, and the small integer handles through which commands
// pass windows as 32-bit values.
#pragma once

#include <cstdint>

#include "abi/values.h"

class wxWindow;

namespace runtime {

// The handle of a window: a small integer from 1 up, the same for the same window until it is
// destroyed; 0 for none. The table forgets a window when it is destroyed.
std::int32_t HandleOfWindow(wxWindow* window);
// The window of a handle, or nullptr for 0, a handle never given out or one whose window is gone.
wxWindow* WindowOfHandle(std::int32_t handle);

// Core command 0: (window as a unit, picture as byte data, key colour as an int) -> bool. The
// window's visible area becomes the picture's pixels whose colour differs from the key, the
// picture's top-left pixel on the window's outer top-left corner. False, outline unchanged, for
// bytes that do not decode; a picture of the key colour alone leaves no pixel of the window.
void SetWindowShapeFromPicture(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);

// Core command 10: (a unit) -> int, the handle of the unit's window (for the window unit its
// top-level window), 0 for a unit without a window.
void WindowHandleOf(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);

// Application-interface command 0: (window handle, level) -> nothing. A level missing or outside
// 0..255 counts as 255; from the first call on the window has a whole-window alpha.
void SetWindowTransparency(rtabi::TypedValue* result, std::int32_t count, rtabi::TypedValue* args);

// Registers the three commands with the runtime's command tables.
void RegisterWindowCommands();

}  // namespace runtime
