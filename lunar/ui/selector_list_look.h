// The look of the host dialog's year and month lists. Their rectangles leave them the 30-pixel
// selector bar, 4 pixels down from its top; a toolkit whose themed drop-down lists are taller or
// wider than that (GTK's default theme makes them 34 pixels high, with room for the arrow that
// leaves a 61-pixel list no space for its text) gets a compact look for the lists of that dialog.
#pragma once

class wxWindow;

namespace lunar {

// Marks `dialog` so that the lists later created inside it take the compact look. Call it once
// its window exists and before its lists are made.
void UseCompactSelectorLists(wxWindow& dialog);

}  // namespace lunar
