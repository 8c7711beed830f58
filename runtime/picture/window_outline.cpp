#include "runtime/picture/window_outline.h"

#include <wx/nonownedwnd.h>

#include <cstddef>
#include <vector>

namespace runtime {

wxRegion ShapeRegionFromPicture(const Picture& picture, platform::Colour key)
{
    wxRegion region;
    if (picture.IsEmpty())
        return region;
    const std::vector<std::uint8_t>& pixels = picture.frames.front().pixels;
    // A picture that is not empty has a positive width; x and y below are inside the picture.
    const auto rowLength = static_cast<std::size_t>(picture.width);
    const auto isKey = [&](int x, int y) {
        const std::uint8_t* p =
            pixels.data() + (static_cast<std::size_t>(y) * rowLength + static_cast<std::size_t>(x)) * 4;
        return p[2] == platform::RedOf(key) && p[1] == platform::GreenOf(key) &&
               p[0] == platform::BlueOf(key);
    };
    // One rectangle per run of kept pixels in a row.
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < picture.width) {
            while (x < picture.width && isKey(x, y))
                ++x;
            const int start = x;
            while (x < picture.width && !isKey(x, y))
                ++x;
            if (x > start)
                region.Union(start, y, x - start, 1);
        }
    }
    return region;
}

bool SetWindowOutline(wxNonOwnedWindow& window, const wxRegion& region)
{
    // The toolkit takes an empty region for "no outline", the whole window; a region wholly
    // outside the window's bounds cuts all of it away instead.
    const wxSize size = window.GetSize();
    const bool shaped = window.SetShape(region.IsEmpty() ? wxRegion(size.x, size.y, 1, 1) : region);
    window.Refresh();
    return shaped;
}

}  // namespace runtime
