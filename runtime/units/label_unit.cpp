#include "runtime/units/label_unit.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <array>

#include "platform/gui/default_gui_font.h"
#include "platform/gui/wx_values.h"
#include "runtime/units/builtin_unit.h"
#include "runtime/units/log_font.h"
#include "runtime/units/window_unit.h"

namespace runtime {
namespace {

// Own property records of the label, PropertyIndex 8..26.
constexpr std::array<rtabi::PropertyRecord, kLabelPropertyCount> kLabelProperties = {
    Record(rtabi::PropText),      // 8 caption
    Record(rtabi::PropPickList),  // 9 text effect
    Record(rtabi::PropPickList),  // 10 border
    Record(rtabi::PropInt),       // 11
    Record(rtabi::PropInt),       // 12
    Record(rtabi::PropInt),       // 13
    Record(rtabi::PropInt),       // 14
    Record(PropByteData),         // 15 font
    Record(rtabi::PropInt),       // 16 text colour
    Record(rtabi::PropInt),       // 17 background colour
    Record(PropByteData),         // 18 background picture
    Record(rtabi::PropInt),       // 19
    Record(rtabi::PropPickList),  // 20 gradient background
    Record(rtabi::PropInt),       // 21
    Record(rtabi::PropInt),       // 22
    Record(rtabi::PropInt),       // 23
    Record(rtabi::PropPickList),  // 24 horizontal alignment
    Record(rtabi::PropBool),      // 25 word wrap
    Record(rtabi::PropPickList),  // 26 vertical alignment
};
static_assert(kLabelProperties.size() == 26 - 8 + 1);

bool IsLineBreak(wxUniChar c)
{
    return c == '\r' || c == '\n';
}

// Characters of the CJK ranges, between which a line may break.
bool IsCjk(wxUniChar c)
{
    return c.GetValue() >= 0x2E80;
}

class LabelUnit final : public BuiltinUnit {
public:
    LabelUnit(const UnitTemplate& row, wxWindow* parent)
        : BuiltinUnit(kLabelProperties),
          m_window(new LabelWindow(parent, {row.left, row.top}, {row.width, row.height}))
    {
        m_store.SetInt(kLabelBackColour, static_cast<std::int32_t>(platform::kDefaultColour));
        m_window->Show((row.flags & kUnitVisible) != 0);
        m_window->Enable((row.flags & kUnitDisabled) == 0);
        Apply(kLabelFont);
    }

    wxWindow* Window() const override { return m_window; }

private:
    void Apply(OwnPropertyIndex index) override
    {
        LabelLook look = m_window->Look();
        switch (index) {
        case kLabelCaption: look.caption = platform::ToWxString(m_store.Text(kLabelCaption)); break;
        case kLabelFont: {
            const auto font = ParseLogFont(m_store.Bytes(kLabelFont));
            look.font = font ? platform::FontFromRecord(*font) : platform::DefaultGuiFont();
            break;
        }
        case kLabelTextColour:
            look.textColour =
                platform::ToWxColour(static_cast<platform::Colour>(m_store.Int(kLabelTextColour)));
            break;
        case kLabelBackColour:
            look.backColour =
                platform::ToWxColour(static_cast<platform::Colour>(m_store.Int(kLabelBackColour)));
            break;
        case kLabelHorizontalAlignment: look.horizontal = m_store.Int(kLabelHorizontalAlignment); break;
        case kLabelWordWrap: look.wordWrap = m_store.Bool(kLabelWordWrap); break;
        case kLabelVerticalAlignment: look.vertical = m_store.Int(kLabelVerticalAlignment); break;
        default: return;  // stored only
        }
        m_window->SetLook(look);
    }

    LabelWindow* m_window;
};

std::unique_ptr<Unit> CreateLabelUnit(const UnitCreation& creation)
{
    if (creation.row == nullptr || creation.parent == nullptr)
        return nullptr;
    return std::make_unique<LabelUnit>(*creation.row, creation.parent);
}

// x of a line of width `lineWidth` in a label `width` wide.
int AlignedX(int horizontal, int width, int lineWidth)
{
    switch (horizontal) {
    case 1: return (width - lineWidth) / 2;
    case 2: return width - lineWidth;
    default: return 0;
    }
}

}  // namespace

std::vector<wxString> WrapCaption(const wxString& caption, int width,
                                  const std::function<int(const wxString&)>& measure)
{
    std::vector<wxString> lines;
    // Paragraphs first: CR LF, CR or LF each end one.
    std::vector<wxString> paragraphs(1);
    for (auto it = caption.begin(); it != caption.end(); ++it) {
        if (!IsLineBreak(*it)) {
            paragraphs.back() += *it;
            continue;
        }
        if (*it == '\r' && it + 1 != caption.end() && *(it + 1) == '\n')
            ++it;
        paragraphs.emplace_back();
    }

    for (const wxString& paragraph : paragraphs) {
        // Pieces that may not be split unless a single one is too wide: words, spaces, CJK
        // characters.
        std::vector<wxString> pieces;
        for (const wxUniChar c : paragraph) {
            const bool joins = !pieces.empty() && c != ' ' && !IsCjk(c) && pieces.back().Last() != ' ' &&
                               !IsCjk(pieces.back().Last());
            if (joins)
                pieces.back() += c;
            else
                pieces.emplace_back(c);
        }
        wxString line;
        bool broken = false;  // the current line starts after a break made for width
        const auto flush = [&] {
            line.Trim(true);
            lines.push_back(line);
            line.clear();
            broken = true;
        };
        for (const wxString& piece : pieces) {
            if (piece == " " && line.empty() && broken)
                continue;  // spaces at a break are dropped
            if (measure(line + piece) <= width) {
                line += piece;
                continue;
            }
            if (piece == " ") {
                flush();
                continue;
            }
            if (!line.empty())
                flush();
            if (measure(piece) <= width) {
                line = piece;
                continue;
            }
            // A word wider than a whole line: break it between its characters.
            for (const wxUniChar c : piece) {
                if (!line.empty() && measure(line + c) > width)
                    flush();
                line += c;
            }
        }
        line.Trim(true);
        lines.push_back(line);
    }
    return lines;
}

LabelWindow::LabelWindow(wxWindow* parent, wxPoint position, wxSize size)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    m_look.font = platform::DefaultGuiFont();
    m_look.textColour = *wxBLACK;
    m_look.backColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    Bind(wxEVT_PAINT, &LabelWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &LabelWindow::OnPlaceChanged, this);
    Bind(wxEVT_MOVE, &LabelWindow::OnPlaceChanged, this);
    Bind(wxEVT_SHOW, &LabelWindow::OnPlaceChanged, this);
    Bind(wxEVT_LEFT_DOWN, &LabelWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &LabelWindow::OnLeftDown, this);
}

void LabelWindow::SetLook(const LabelLook& look)
{
    if (look == m_look)
        return;
    m_look = look;
    // Whether the screen must change is decided once the writes of the moment are done: a
    // caption written and then written back as it was on screen repaints nothing.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    CallAfter([this] {
        m_refreshPending = false;
        if (!m_paintedLook || *m_paintedLook != m_look)
            Repaint();
    });
}

wxRegion LabelWindow::UncoveredPart() const
{
    // Siblings that joined the parent after this label lie on top of it; what they cover is not
    // seen, and repainting it would repaint them too.
    wxRegion uncovered(wxRect(wxPoint(0, 0), GetClientSize()));
    if (const wxWindow* parent = GetParent()) {
        const wxWindowList& siblings = parent->GetChildren();
        auto it = siblings.Find(this);
        if (it != nullptr)
            for (it = it->GetNext(); it != nullptr; it = it->GetNext()) {
                const wxWindow* sibling = it->GetData();
                if (sibling->IsShown() && !sibling->IsTopLevel())
                    uncovered.Subtract(wxRect(sibling->GetPosition() - GetPosition(), sibling->GetSize()));
            }
    }
    return uncovered;
}

void LabelWindow::Repaint()
{
    if (m_native && PaintOwnSurface())
        return;
    for (wxRegionIterator rect(UncoveredPart()); rect; ++rect)
        RefreshRect(rect.GetRect(), false);
}

bool LabelWindow::PaintOwnSurface()
{
    if (!m_native->Paint([this](wxDC& dc) { Draw(dc); }, UncoveredPart())) {
        m_native.reset();  // from now on through wx
        return false;
    }
    m_paintedLook = m_look;
    ++m_paintCount;
    return true;
}

const LabelWindow::Layout& LabelWindow::LaidOut(wxDC& dc, wxSize size) const
{
    LabelLook key = m_look;
    key.caption.clear();
    key.textColour = key.backColour = wxColour();
    if (!(key == m_layoutLook) || size != m_layoutSize || m_layouts.size() >= kCachedLayouts) {
        m_layouts.clear();
        m_layoutLook = key;
        m_layoutSize = size;
    }
    if (const auto found = m_layouts.find(m_look.caption); found != m_layouts.end())
        return found->second;

    Layout& lines = m_layouts[m_look.caption];
    if (m_look.wordWrap) {
        const int lineHeight = dc.GetCharHeight();
        const auto measure = [&](const wxString& text) { return dc.GetTextExtent(text).x; };
        int y = 0;
        for (const wxString& line : WrapCaption(m_look.caption, size.x, measure)) {
            if (y >= size.y)
                break;
            lines.push_back({line, {AlignedX(m_look.horizontal, size.x, measure(line)), y}});
            y += lineHeight;
        }
        return lines;
    }
    wxString line = m_look.caption;
    line.Replace("\r", "");
    line.Replace("\n", "");
    const wxSize extent = dc.GetTextExtent(line);
    int y = 0;
    if (m_look.vertical == 1)
        y = (size.y - extent.y) / 2;
    else if (m_look.vertical == 2)
        y = size.y - extent.y;
    lines.push_back({line, {AlignedX(m_look.horizontal, size.x, extent.x), y}});
    return lines;
}

void LabelWindow::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(m_look.backColour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (m_look.caption.empty())
        return;
    dc.SetFont(m_look.font);
    dc.SetTextForeground(m_look.textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetClippingRegion(0, 0, size.x, size.y);
    // Through the DC's graphics context where it has one: the DC's own DrawText measures every
    // text again for its bounding box, which nothing here reads.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    for (const Line& line : LaidOut(dc, size)) {
        if (gc != nullptr)
            gc->DrawText(line.text, line.at.x, line.at.y);
        else
            dc.DrawText(line.text, line.at);
    }
    dc.DestroyClippingRegion();
}

void LabelWindow::OnPaint(wxPaintEvent&)
{
    // The first paint on screen makes the label's own surface; later paints of the window (an
    // exposure, a sibling shown over it) only bring the surface in line with the window.
    if (!m_native && IsShownOnScreen())
        m_native = NativeSurface::Create(*this);
    if (m_native) {
        if (m_paintedLook == m_look && m_native->FitsWindow()) {
            m_native->Follow(UncoveredPart());
            return;
        }
        if (PaintOwnSurface())
            return;
    }
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
    m_paintedLook = m_look;
    ++m_paintCount;
}

void LabelWindow::OnPlaceChanged(wxEvent& event)
{
    event.Skip();
    if (!m_native)
        return;
    if (m_native->FitsWindow() || !IsShownOnScreen())
        m_native->Follow(UncoveredPart());
    else
        PaintOwnSurface();
}

void LabelWindow::OnLeftDown(wxMouseEvent& event)
{
    TemplateFrame* frame = FrameOf(this);
    if (frame == nullptr || !frame->StartDrag(*this))
        event.Skip();
}

UnitType& LabelUnitType()
{
    static BuiltinUnitType type(kLabelProperties, CreateLabelUnit);
    return type;
}

}  // namespace runtime
