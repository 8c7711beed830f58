// The label unit (0x0001000a): a caption on a filled background.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "abi/values.h"
#include "runtime/core/unit_type.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kLabelUnitType = 0x0001000a;

// Own properties of the label (PropertyIndex - 8).
enum LabelProperty : std::int32_t {
    kLabelCaption = 0,          // 8  text
    kLabelTextEffect,           // 9  stored only
    kLabelBorder,               // 10 stored only
    kLabelProperty11,           // 11..14 stored only
    kLabelProperty12,
    kLabelProperty13,
    kLabelProperty14,
    kLabelFont,                 // 15 byte data: a 60-byte font record; none = the default GUI font
    kLabelTextColour,           // 16 colour value
    kLabelBackColour,           // 17 colour value
    kLabelBackPicture,          // 18 byte data, stored only
    kLabelProperty19,           // 19 stored only
    kLabelGradient,             // 20 stored only
    kLabelProperty21,           // 21..23 stored only
    kLabelProperty22,
    kLabelProperty23,
    kLabelHorizontalAlignment,  // 24 0 left, 1 centre, 2 right
    kLabelWordWrap,             // 25 bool
    kLabelVerticalAlignment,    // 26 0 top, 1 centre, 2 bottom; not used with word wrap
    kLabelPropertyCount
};

// A caption broken into lines for word wrap: at every line break (CR LF, or a lone CR or LF),
// and where a line would be wider than `width`: after the last space that fits (the spaces at
// the break are dropped), between two CJK characters, or, for a word wider than a whole line,
// between its characters. `measure` gives the drawn width of a text.
std::vector<wxString> WrapCaption(const wxString& caption, int width,
                                  const std::function<int(const wxString&)>& measure);

// How a label looks; the window draws from it.
struct LabelLook {
    wxString caption;
    wxFont font;
    wxColour textColour;
    wxColour backColour;
    int horizontal = 0;
    int vertical = 0;
    bool wordWrap = false;
};

class LabelWindow final : public wxWindow {
public:
    LabelWindow(wxWindow* parent, wxPoint position, wxSize size);

    void SetLook(const LabelLook& look);
    const LabelLook& Look() const { return m_look; }

    // Paints the whole label into `dc` at (0, 0), at the window's size.
    void Draw(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    LabelLook m_look;
};

UnitType& LabelUnitType();

}  // namespace runtime
