// The image button of the extended-interface library (0x00030001): a button that draws its
// state's colours, caption and picture, shows a tooltip, and raises its event 0 when clicked.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <array>
#include <cstdint>

#include "abi/values.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kImageButtonUnitType = 0x00030001;

// Own properties of the image button (PropertyIndex - 8).
enum ImageButtonProperty : std::int32_t {
    kButtonStyle = 0,          // 8  0 flat; others draw a raised edge
    kButtonToggle,             // 9  stored only
    kButtonProperty10,         // 10..12 stored only
    kButtonProperty11,
    kButtonProperty12,
    kButtonHoverFrame,         // 13 stored only
    kButtonFocusRectangle,     // 14 stored only
    kButtonPictureNormal,      // 15 byte data
    kButtonProperty16,         // 16 stored only
    kButtonPictureHover,       // 17 byte data
    kButtonProperty18,         // 18 stored only
    kButtonPicturePressed,     // 19 byte data
    kButtonProperty20,         // 20 stored only
    kButtonFont,               // 21 byte data: a 60-byte font record
    kButtonCaption,            // 22 text
    kButtonProperty23,         // 23 stored only
    kButtonTextNormal,         // 24 colour values: text and background of each state
    kButtonBackNormal,         // 25
    kButtonTextHover,          // 26
    kButtonBackHover,          // 27
    kButtonTextPressed,        // 28
    kButtonBackPressed,        // 29
    kButtonProperty30,         // 30 stored only
    kButtonSoundPress,         // 31 byte data, stored only
    kButtonSoundHover,         // 32 byte data, stored only
    kButtonTooltip,            // 33 text
    kButtonDefault,            // 34 bool, stored only
    kButtonPropertyCount
};

enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2 };

struct ButtonLook {
    std::int32_t style = 0;
    wxString caption;
    wxFont font;
    std::array<wxColour, 3> text;  // by ButtonState
    std::array<wxColour, 3> back;
    std::array<wxBitmap, 3> pictures;
};

class ImageButtonWindow final : public wxWindow {
public:
    ImageButtonWindow(wxWindow* parent, wxPoint position, wxSize size, rtabi::WindowId windowId,
                      rtabi::UnitId unitId, bool tabStop);

    void SetLook(const ButtonLook& look);
    const ButtonLook& Look() const { return m_look; }
    ButtonState State() const;

    // Paints the button in its current state into `dc` at (0, 0).
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void Click();

    rtabi::WindowId m_windowId;
    rtabi::UnitId m_unitId;
    ButtonLook m_look;
    bool m_hover = false;
    bool m_pressed = false;
};

UnitType& ImageButtonUnitType();

}  // namespace runtime
