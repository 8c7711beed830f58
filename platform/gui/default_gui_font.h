// The default GUI font: the font of every window and list that has no font of its own (labels and
// buttons without a font property, the calendar's year and month lists).
#pragma once

#include <wx/font.h>

namespace platform {

// The character height of the default GUI font in pixels (9 points at 96 dots per inch).
inline constexpr int kDefaultGuiFontPixels = 12;

// A 12-pixel (9-point) "宋体", the face and size the layout was made for and the same as the
// calendar grid's own default font. It does not follow the desktop theme's font, which is larger
// on most desktops and would cut off labels and list items sized for this one. The face is found
// through the runtime's font aliases once they are registered.
const wxFont& DefaultGuiFont();

}  // namespace platform
