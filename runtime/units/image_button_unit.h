// The image button of the extended-interface library (0x00030001): a button that draws its
// state's colours, caption and picture, shows a tooltip, and raises its event 0 when clicked.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include <array>
#include <cstdint>

#include "abi/values.h"
#include "runtime/core/property_index.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kImageButtonUnitType = 0x00030001;

// Own properties of the image button, each at PropertyIndex 8 + its own index.
inline constexpr OwnPropertyIndex kButtonStyle{0};       // 8  0 flat; others draw a raised
                                                         // edge
inline constexpr OwnPropertyIndex kButtonToggle{1};      // 9  stored only
inline constexpr OwnPropertyIndex kButtonProperty10{2};  // 10..12 stored only
inline constexpr OwnPropertyIndex kButtonProperty11{3};
inline constexpr OwnPropertyIndex kButtonProperty12{4};
inline constexpr OwnPropertyIndex kButtonHoverFrame{5};       // 13 stored only
inline constexpr OwnPropertyIndex kButtonFocusRectangle{6};   // 14 stored only
inline constexpr OwnPropertyIndex kButtonPictureNormal{7};    // 15 byte data
inline constexpr OwnPropertyIndex kButtonProperty16{8};       // 16 stored only
inline constexpr OwnPropertyIndex kButtonPictureHover{9};     // 17 byte data
inline constexpr OwnPropertyIndex kButtonProperty18{10};      // 18 stored only
inline constexpr OwnPropertyIndex kButtonPicturePressed{11};  // 19 byte data
inline constexpr OwnPropertyIndex kButtonProperty20{12};      // 20 stored only
inline constexpr OwnPropertyIndex kButtonFont{13};            // 21 byte data: a 60-byte font record
inline constexpr OwnPropertyIndex kButtonCaption{14};         // 22 text
inline constexpr OwnPropertyIndex kButtonProperty23{15};      // 23 stored only
inline constexpr OwnPropertyIndex kButtonTextNormal{16};      // 24 colour values: text and
                                                              // background of each state
inline constexpr OwnPropertyIndex kButtonBackNormal{17};      // 25
inline constexpr OwnPropertyIndex kButtonTextHover{18};       // 26
inline constexpr OwnPropertyIndex kButtonBackHover{19};       // 27
inline constexpr OwnPropertyIndex kButtonTextPressed{20};     // 28
inline constexpr OwnPropertyIndex kButtonBackPressed{21};     // 29
inline constexpr OwnPropertyIndex kButtonProperty30{22};      // 30 stored only
inline constexpr OwnPropertyIndex kButtonSoundPress{23};      // 31 byte data, stored only
inline constexpr OwnPropertyIndex kButtonSoundHover{24};      // 32 byte data, stored only
inline constexpr OwnPropertyIndex kButtonTooltip{25};         // 33 text
inline constexpr OwnPropertyIndex kButtonDefault{26};         // 34 bool, stored only
inline constexpr std::size_t kButtonPropertyCount = 27;

enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2 };

struct ButtonLook {
    std::int32_t style = 0;
    wxString caption;
    wxFont font;  // the caption's; a unit makes it from its font property once it has a caption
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
