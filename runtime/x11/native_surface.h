// A wx window's pixels drawn by the program straight into a pixmap on the display server and
// shown in a native child window over the wx window, so that new pixels reach the screen without
// the toolkit's draw cycle: no frame clock, no draw of the window tree, no paint event. Drawing
// goes through a wx DC as a paint would, onto the same kind of server surface the toolkit paints
// a window on, so the pixels are the ones a paint would give.
// Where the platform or the screen offers no native child window, Create gives none and the
// caller paints through wx.
#pragma once

#include <wx/dc.h>
#include <wx/region.h>
#include <wx/window.h>

#include <functional>
#include <memory>

namespace runtime {

class NativeSurface {
public:
    // A surface for `window`, which must be shown on screen in a realised top-level window.
    static std::unique_ptr<NativeSurface> Create(wxWindow& window);
    virtual ~NativeSurface() = default;

    // Draws the whole window with `draw` (into a DC of the window's client size, origin at its
    // top-left corner) and puts it on screen where `visible` says (the window's coordinates):
    // the parts other windows cover are left to them. False when the server could not take it.
    virtual bool Paint(const std::function<void(wxDC&)>& draw, const wxRegion& visible) = 0;
    // Follows the wx window's place, size, visibility and visible part without drawing again.
    virtual void Follow(const wxRegion& visible) = 0;
    // True when the pixels on screen were drawn at the window's present size.
    virtual bool FitsWindow() const = 0;
};

}  // namespace runtime
