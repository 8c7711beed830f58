// Making a top-level window's native window before it is first shown.
#pragma once

class wxTopLevelWindow;

namespace runtime {

// Realises `window` so that showing it next maps it at once at its own size. Shown unrealised,
// the toolkit first asks the window manager for the frame it would put round the window and
// shrinks the window by that much, to keep the outer size; a manager that answers with the frame
// of an ordinary decorated window (xfwm4 does) leaves a window without any frame too small by a
// title bar and borders. The toolkit offers no call for it.
void RealizeBeforeShow(wxTopLevelWindow& window);

}  // namespace runtime
