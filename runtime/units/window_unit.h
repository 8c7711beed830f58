// The window unit (0x00010001): a top-level window with a frame of its border style around a
// client area that carries the back picture and the window's units.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "abi/values.h"
#include "platform/colour.h"
#include "runtime/core/property_index.h"
#include "runtime/core/unit_type.h"
#include "runtime/picture/picture.h"
#include "runtime/x11/window_drag.h"

namespace runtime {

struct LoadedWindow;

inline constexpr rtabi::UnitTypeId kWindowUnitType = 0x00010001;

// Own properties of the window unit, each at PropertyIndex 8 + its own index.
inline constexpr OwnPropertyIndex kWindowTitle{0};              // 8  text
inline constexpr OwnPropertyIndex kWindowBorderStyle{1};        // 9  0 none, 1 single line, 2 and
                                                                // up a fixed dialog frame
inline constexpr OwnPropertyIndex kWindowBackColour{2};         // 10 colour value
inline constexpr OwnPropertyIndex kWindowBackPicture{3};        // 11 byte data
inline constexpr OwnPropertyIndex kWindowBackPictureMode{4};    // 12 2 centred, scaled down to fit;
                                                                // others top-left, unscaled
inline constexpr OwnPropertyIndex kWindowBackgroundSound{5};    // 13 byte data, stored only
inline constexpr OwnPropertyIndex kWindowProperty14{6};         // 14 stored only
inline constexpr OwnPropertyIndex kWindowControlBox{7};         // 15 stored only (there is no title
                                                                // bar)
inline constexpr OwnPropertyIndex kWindowMaximiseBox{8};        // 16 stored only
inline constexpr OwnPropertyIndex kWindowMinimiseBox{9};        // 17 stored only
inline constexpr OwnPropertyIndex kWindowStartPosition{10};     // 18 0 the stored left and top, 1
                                                                // centred on the screen
inline constexpr OwnPropertyIndex kWindowMovable{11};           // 19 stored only
inline constexpr OwnPropertyIndex kWindowIcon{12};              // 20 byte data, stored only
inline constexpr OwnPropertyIndex kWindowEnterMovesFocus{13};   // 21 stored only
inline constexpr OwnPropertyIndex kWindowEscCloses{14};         // 22 bool
inline constexpr OwnPropertyIndex kWindowF1OpensHelp{15};       // 23 stored only
inline constexpr OwnPropertyIndex kWindowHelpFile{16};          // 24 text, stored only
inline constexpr OwnPropertyIndex kWindowHelpContext{17};       // 25 stored only
inline constexpr OwnPropertyIndex kWindowShownInTaskbar{18};    // 26 bool, taken when the window is
                                                                // shown
inline constexpr OwnPropertyIndex kWindowDragFromAnywhere{19};  // 27 bool
inline constexpr OwnPropertyIndex kWindowBuiltInShape{20};      // 28 stored only
inline constexpr OwnPropertyIndex kWindowAlwaysOnTop{21};       // 29 bool
inline constexpr std::size_t kWindowPropertyCount = 22;

// Frame widths of the border styles, pixels on each side: a fixed dialog frame is 3.
int FrameWidthOfBorderStyle(std::int32_t style);

// Where a centred window goes: ((screen - window) / 2) on each axis, integer division.
wxPoint CentredPosition(wxSize screen, wxSize window);

// Where the back picture of mode 2 goes in a client area: scaled down, keeping its aspect ratio,
// when it is larger, then centred.
wxRect BackPictureRect(wxSize client, wxSize picture);

// The back picture's pixels blended over the background colour by their alpha (24-bit RGB rows).
std::vector<std::uint8_t> BlendOverColour(const PictureFrame& frame, int width, int height, wxColour under);

class TemplateFrame;

// The client area: fills itself with the background colour and the back picture; a left press
// on it moves the window when the window drags from anywhere.
class ClientSurface final : public wxWindow {
public:
    explicit ClientSurface(TemplateFrame& frame);

    void SetBackColour(wxColour colour);
    void SetBackPicture(std::span<const std::uint8_t> bytes, std::int32_t mode);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    TemplateFrame& m_frame;
    wxColour m_colour;
    std::vector<std::uint8_t> m_bytes;  // the back picture as written; empty when there is none
    wxSize m_pictureSize;               // its own size
    Picture m_picture;                  // decoded at its own size, kept only until it is drawn into m_drawn
    std::int32_t m_mode = 0;
    wxBitmap m_drawn;  // the picture as drawn at the current client size, made on demand
};

class TemplateFrame final : public wxFrame {
public:
    TemplateFrame(rtabi::WindowId windowId, wxWindow* owner, wxPoint position, wxSize size);
    ~TemplateFrame() override;

    rtabi::WindowId WindowId() const { return m_windowId; }
    ClientSurface& Client() { return *m_client; }

    void SetFrameWidth(int width);
    void SetEscCloses(bool closes) { m_escCloses = closes; }
    void SetDragFromAnywhere(bool drags) { m_dragFromAnywhere = drags; }

    // For a left press on the window's surface, a label or a picture box: starts a move and
    // returns true when the window drags from anywhere; false leaves the press to `source`.
    bool StartDrag(wxWindow& source);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void Forget();

    rtabi::WindowId m_windowId;
    ClientSurface* m_client = nullptr;
    int m_frameWidth = 0;
    bool m_escCloses = false;
    bool m_dragFromAnywhere = false;
    bool m_forgotten = false;
    WindowDrag m_drag;
};

// The frame a unit window belongs to, or nullptr.
TemplateFrame* FrameOf(wxWindow* window);

UnitType& WindowUnitType();

// Lays out a loaded window from its properties and shows it: the frame, the place on the screen,
// the taskbar and always-on-top settings, the units stacked with the first on top.
void FinishWindowLoading(LoadedWindow& window);

// Called when a loaded window is gone; ends the message loop once the program has none left.
void OnTemplateWindowGone();

}  // namespace runtime
