// Fonts of a given character height in pixels, the height that window templates give their fonts.
#pragma once

#include <wx/font.h>

namespace platform {

// The font `font` at the largest whole point size whose character height on the screen is at most
// `pixels`: the size that wxFontInfo(wxSize(0, pixels)) finds. The toolkit finds it by halving and
// doubling from the default size, loading a font at each size it tries, and loading a font is the
// dearest step of making one; this keeps every height it measures and starts from the known
// height of the same font nearest to `pixels`, or with none known from the size whose em is
// `pixels` high on the screen, so that it usually loads two or three sizes, and none for a font
// and height it found before. `pixels` must be positive. GUI thread only.
wxFont FontOfPixelHeight(const wxFont& font, int pixels);

}  // namespace platform
