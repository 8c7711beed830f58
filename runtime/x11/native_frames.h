// An animation's frames kept on the display server and shown in a native child window that lies
// over a wx window, so that a new frame costs the server one copy and the toolkit no draw cycle.
// The window takes no input: presses and the pointer go to the wx window under it as before.
// Where the platform or the screen offers no such window, Create gives none and the caller paints
// through wx.
#pragma once

#include <wx/colour.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <span>

namespace runtime {

class NativeFrames {
public:
    // Frames for `window`, which must be shown on screen in a realised top-level window; none
    // when there is no native child window to be had, or when a sibling overlaps `window` (it
    // would lie under the native window).
    static std::unique_ptr<NativeFrames> Create(wxWindow& window);
    virtual ~NativeFrames() = default;

    // Drops the frames held on the server.
    virtual void ClearFrames() = 0;
    // Adds a frame: `rgb` holds width x height pixels of 3 bytes (red, green, blue), row by row.
    // It is placed at the window's top-left corner; the rest of the window shows `background`.
    // False when the server could not take it.
    virtual bool AddFrame(std::span<const std::uint8_t> rgb, int width, int height, wxColour background) = 0;
    virtual std::size_t FrameCount() const = 0;
    // Reads the top-left width x height pixels of frame `index` back into `rgb` (3 bytes a pixel,
    // row by row): one round trip to the server, for the rare drawing of a frame through wx.
    virtual bool ReadFrame(std::size_t index, std::span<std::uint8_t> rgb, int width, int height) const = 0;
    // Puts frame `index` on screen; the native window follows the wx window's place, size and
    // visibility first.
    virtual void Show(std::size_t index) = 0;
};

}  // namespace runtime
