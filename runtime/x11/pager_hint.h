// Keeping a window out of the pager, the window manager's overview of the desktops. The toolkit
// keeps a window off the taskbar through its wxFRAME_NO_TASKBAR style, but has no style for the
// pager, so that one hint is set here.
#pragma once

class wxTopLevelWindow;

namespace runtime {

// Asks the window manager to leave `window` out of the pager (skip true) or to show it there.
void SetSkipPagerHint(wxTopLevelWindow& window, bool skip);

}  // namespace runtime
