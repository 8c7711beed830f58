// Whole-window opacity. On X11 the level goes to the toolkit and to the window's
// _NET_WM_WINDOW_OPACITY property, which a compositing window manager applies; without a
// compositor the property is all there is.
#pragma once

#include <cstdint>

class wxTopLevelWindow;

namespace runtime {

// The level a transparency request asks for: missing (nullptr) or outside 0..255 counts as 255.
int OpacityLevelFrom(const std::int32_t* requested);

// Gives the window the whole-window alpha `level` (0 transparent .. 255 opaque; clamped). The
// property is set for every level, 255 included, so from the first call on the window keeps a
// whole-window alpha.
void SetWindowOpacity(wxTopLevelWindow& window, int level);

// The window's _NET_WM_WINDOW_OPACITY property (0 .. 0xFFFFFFFF), or -1 when it has none or is not
// on X11. For tests and diagnostics.
std::int64_t WindowOpacityProperty(wxTopLevelWindow& window);

}  // namespace runtime
