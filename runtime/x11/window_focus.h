// How a window that has just been shown becomes the active one.
#pragma once

class wxTopLevelWindow;

namespace runtime {

// Makes a window that has just been shown the active window: raised and given the focus by the
// window manager.
void PresentShownWindow(wxTopLevelWindow& window);

}  // namespace runtime
