// The picture box unit (0x00010006): a picture, still or animated, on a filled background.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "abi/values.h"
#include "runtime/core/property_index.h"
#include "runtime/core/unit_type.h"
#include "runtime/picture/picture.h"

namespace runtime {

class NativeFrames;

inline constexpr rtabi::UnitTypeId kPictureBoxUnitType = 0x00010006;

// Own properties of the picture box, each at PropertyIndex 8 + its own index.
inline constexpr OwnPropertyIndex kPictureBoxBorder{0};       // 8  stored only
inline constexpr OwnPropertyIndex kPictureBoxBackColour{1};   // 9  colour value
inline constexpr OwnPropertyIndex kPictureBoxPicture{2};      // 10 byte data, copied
inline constexpr OwnPropertyIndex kPictureBoxDisplayMode{3};  // 11 1 stretched to the whole box;
                                                              // others at the top-left, own size
inline constexpr OwnPropertyIndex kPictureBoxAnimate{4};      // 12 bool: an animated picture plays
inline constexpr std::size_t kPictureBoxPropertyCount = 5;

// The animation runs on the GUI thread: a one-shot timer per frame, armed for the moment the next
// frame is due (the sum of the delays so far, not the delay after the last frame's work), so
// frames keep their delays and the loop never ends. On screen the frames are shown from the
// display server when it offers a native window for them (NativeFrames), else painted through wx.
class PictureBoxWindow final : public wxWindow {
public:
    PictureBoxWindow(wxWindow* parent, wxPoint position, wxSize size);
    ~PictureBoxWindow() override;

    // The clock the frame times are read from; a steady clock unless a test sets its own.
    using FrameClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetFrameClock(FrameClock clock);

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
    // When the frame after the current one is due, and how long the frame timer was armed to wait
    // for it.
    std::chrono::steady_clock::time_point NextFrameDue() const { return m_due; }
    std::chrono::milliseconds FrameTimerWait() const
    {
        return std::chrono::milliseconds(m_timer.GetInterval());
    }
    // True while the frames are shown from the display server.
    bool ShowsNativeFrames() const;

    // Shows the next frame (the first after the last); while animating, the timer then waits
    // until that frame's delay after the moment it was due.
    void Advance();

    // Paints the box into `dc` at (0, 0): the current frame, and the background colour where the
    // frame does not cover the box.
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPlaceChanged(wxEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    std::span<const std::uint8_t> PictureBytes() const;
    void Decode(std::span<const std::uint8_t> bytes);
    void Restart();
    void ShowFrame();                           // puts the current frame on screen
    const wxBitmap& FrameBitmap() const;        // the current frame as a bitmap, made when first drawn
    bool UnpackFrame(std::size_t index) const;  // into m_unpacked
    void TryNativeFrames();
    bool UploadNativeFrames();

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
    // Each frame as drawn over the background colour: 24-bit RGB rows, run-length packed; empty
    // once the frames are held by the display server (m_native).
    std::vector<std::vector<std::uint8_t>> m_packed;
    mutable std::vector<std::uint8_t> m_unpacked;  // one frame's RGB rows
    mutable wxBitmap m_shown;                      // frame m_shownFrame, ready to draw
    mutable std::size_t m_shownFrame = static_cast<std::size_t>(-1);
    std::size_t m_frame = 0;
    FrameClock m_clock;
    std::chrono::steady_clock::time_point m_due{};  // when the frame after m_frame is due
    std::unique_ptr<NativeFrames> m_native;
    wxSize m_uploadedSize;  // the box's size when the server's frames were made
    FrameTimer m_timer;
};

UnitType& PictureBoxUnitType();

}  // namespace runtime
