// The label unit (0x0001000a): a caption on a filled background.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "abi/values.h"
#include "runtime/core/property_index.h"
#include "runtime/core/unit_type.h"
#include "runtime/x11/native_surface.h"

namespace runtime {

inline constexpr rtabi::UnitTypeId kLabelUnitType = 0x0001000a;

// Own properties of the label, each at PropertyIndex 8 + its own index.
inline constexpr OwnPropertyIndex kLabelCaption{0};     // 8  text
inline constexpr OwnPropertyIndex kLabelTextEffect{1};  // 9  stored only
inline constexpr OwnPropertyIndex kLabelBorder{2};      // 10 stored only
inline constexpr OwnPropertyIndex kLabelProperty11{3};  // 11..14 stored only
inline constexpr OwnPropertyIndex kLabelProperty12{4};
inline constexpr OwnPropertyIndex kLabelProperty13{5};
inline constexpr OwnPropertyIndex kLabelProperty14{6};
inline constexpr OwnPropertyIndex kLabelFont{7};          // 15 byte data: a 60-byte font
                                                          // record; none = the default GUI
                                                          // font
inline constexpr OwnPropertyIndex kLabelTextColour{8};    // 16 colour value
inline constexpr OwnPropertyIndex kLabelBackColour{9};    // 17 colour value
inline constexpr OwnPropertyIndex kLabelBackPicture{10};  // 18 byte data, stored only
inline constexpr OwnPropertyIndex kLabelProperty19{11};   // 19 stored only
inline constexpr OwnPropertyIndex kLabelGradient{12};     // 20 stored only
inline constexpr OwnPropertyIndex kLabelProperty21{13};   // 21..23 stored only
inline constexpr OwnPropertyIndex kLabelProperty22{14};
inline constexpr OwnPropertyIndex kLabelProperty23{15};
inline constexpr OwnPropertyIndex kLabelHorizontalAlignment{16};  // 24 0 left, 1 centre, 2 right
inline constexpr OwnPropertyIndex kLabelWordWrap{17};             // 25 bool
inline constexpr OwnPropertyIndex kLabelVerticalAlignment{18};    // 26 0 top, 1 centre, 2 bottom;
                                                                  // not used with word wrap
inline constexpr std::size_t kLabelPropertyCount = 19;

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

    bool operator==(const LabelLook&) const = default;
};

// A label repaints only when its look differs from the one on screen once the writes of the
// moment are done (a caption written again as it was, or written and written back, costs nothing
// on screen), and it lays its caption out once per look and size: a repaint draws the lines it
// kept without measuring text again. The layouts of the last few captions are kept too, so that
// a label that cycles through a few texts (the seconds of a clock) measures each only once.
// Once it is on screen, a label draws into a native surface of its own where the platform has
// one, so that a new caption (a clock's tick) reaches the screen without the toolkit's draw cycle
// of the whole window; the parts of it that later siblings cover stay theirs.
class LabelWindow final : public wxWindow {
public:
    LabelWindow(wxWindow* parent, wxPoint position, wxSize size);

    void SetLook(const LabelLook& look);
    const LabelLook& Look() const { return m_look; }

    // Paints the whole label into `dc` at (0, 0), at the window's size.
    void Draw(wxDC& dc) const;
    // How many times the label's pixels have been put on screen, through wx or its own surface.
    std::uint64_t PaintCount() const { return m_paintCount; }
    bool DrawsOnItsOwnSurface() const { return m_native != nullptr; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnPlaceChanged(wxEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // The part of the label that no sibling on top of it covers, in the label's coordinates.
    wxRegion UncoveredPart() const;
    void Repaint();
    bool PaintOwnSurface();
    struct Line {
        wxString text;
        wxPoint at;
    };
    using Layout = std::vector<Line>;
    // The layout of m_look's caption at `size`, from the cache or measured into it.
    const Layout& LaidOut(wxDC& dc, wxSize size) const;

    LabelLook m_look;
    std::optional<LabelLook> m_paintedLook;  // the look last painted on screen
    std::unique_ptr<NativeSurface> m_native;
    std::uint64_t m_paintCount = 0;
    bool m_refreshPending = false;
    // Layouts by caption, all for m_layoutLook's font and alignments at m_layoutSize; cleared
    // when any of those changes, and when it holds kCachedLayouts captions.
    static constexpr std::size_t kCachedLayouts = 64;
    mutable std::unordered_map<wxString, Layout> m_layouts;
    mutable LabelLook m_layoutLook;
    mutable wxSize m_layoutSize;
};

UnitType& LabelUnitType();

}  // namespace runtime
