// A window's outline cut from a picture and a key colour.
#pragma once

#include <wx/region.h>

#include "platform/colour.h"
#include "runtime/picture/picture.h"

class wxNonOwnedWindow;

namespace runtime {

// The pixels of the picture's first frame whose colour differs from `key` (0x00BBGGRR; alpha is
// not looked at), in picture coordinates: pixel (0, 0) of the picture is point (0, 0). An empty
// picture gives an empty region.
wxRegion ShapeRegionFromPicture(const Picture& picture, platform::Colour key);

// Makes the region the window's visible area, its origin on the window's outer top-left corner;
// everything of the window outside the region is cut away and any previous outline is replaced.
// An empty region leaves nothing of the window to see or to press.
bool SetWindowOutline(wxNonOwnedWindow& window, const wxRegion& region);

}  // namespace runtime
