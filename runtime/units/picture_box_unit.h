// The picture box unit (0x00010006): a picture, still or animated, on a filled background.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "abi/values.h"
#include "runtime/picture/picture.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kPictureBoxUnitType = 0x00010006;

// Own properties of the picture box (PropertyIndex - 8).
enum PictureBoxProperty : std::int32_t {
    kPictureBoxBorder = 0,   // 8  stored only
    kPictureBoxBackColour,   // 9  colour value
    kPictureBoxPicture,      // 10 byte data, copied
    kPictureBoxDisplayMode,  // 11 1 stretched to the whole box; others at the top-left, own size
    kPictureBoxAnimate,      // 12 bool: an animated picture plays
    kPictureBoxPropertyCount
};

// The animation runs on the GUI thread: a one-shot timer per frame, restarted with each frame's
// own delay, so frames follow their delays and the loop never ends.
class PictureBoxWindow final : public wxWindow {
public:
    PictureBoxWindow(wxWindow* parent, wxPoint position, wxSize size);

    void SetBackColour(wxColour colour);
    // Decodes the picture for the display mode: stretched frames are stored at the box's size.
    // Without a picture source the box keeps a copy of the bytes for decoding anew (a new
    // background colour, a new size); with one it keeps none and asks the source again.
    void SetPicture(std::span<const std::uint8_t> bytes, std::int32_t mode);
    // Where the picture's bytes stay while the box shows them: the unit points the box at its
    // property store, so that an animation's bytes are held once. The source must outlive the box.
    using PictureSource = std::function<std::span<const std::uint8_t>()>;
    void SetPictureSource(PictureSource source);
    void SetAnimate(bool animate);

    // The picture as decoded for the box (its frames' delays; their pixels are kept as drawn).
    const Picture& Shown() const { return m_picture; }
    std::size_t FrameIndex() const { return m_frame; }
    bool Animating() const { return m_timer.IsRunning(); }

    // Shows the next frame (the first after the last) and waits that frame's delay.
    void Advance();

    // Paints the box into `dc` at (0, 0): the background colour, then the current frame.
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    std::span<const std::uint8_t> PictureBytes() const;
    void Decode(std::span<const std::uint8_t> bytes);
    void Restart();
    void ShowFrame();  // makes m_shown from the current frame

    class FrameTimer final : public wxTimer {
    public:
        explicit FrameTimer(PictureBoxWindow& box) : m_box(box) {}
        void Notify() override { m_box.Advance(); }

    private:
        PictureBoxWindow& m_box;
    };

    wxColour m_colour;
    PictureSource m_source;             // empty: the bytes are kept in m_bytes
    std::vector<std::uint8_t> m_bytes;  // the picture as written when there is no source
    std::int32_t m_mode = 0;
    bool m_animate = false;
    Picture m_picture;  // frame sizes and delays; the pixels live on in m_packed
    // Each frame as drawn over the background colour: 24-bit RGB rows, run-length packed.
    std::vector<std::vector<std::uint8_t>> m_packed;
    std::vector<std::uint8_t> m_unpacked;  // the current frame's RGB rows
    wxBitmap m_shown;                      // the current frame, ready to draw
    std::size_t m_frame = 0;
    FrameTimer m_timer;
};

UnitType& PictureBoxUnitType();

}  // namespace runtime
