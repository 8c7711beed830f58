#include "runtime/units/window_unit.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gui/wx_values.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/units/builtin_unit.h"
#include "runtime/units/window_placement.h"
#include "runtime/x11/early_realize.h"
#include "runtime/x11/font_aliases.h"
#include "runtime/x11/pager_hint.h"
#include "runtime/x11/window_focus.h"

namespace runtime {
namespace {

// Own property records of the window unit, PropertyIndex 8..29.
constexpr std::array<rtabi::PropertyRecord, kWindowPropertyCount> kWindowProperties = {
    Record(rtabi::PropText),      // 8 title
    Record(rtabi::PropPickList),  // 9 border style
    Record(rtabi::PropInt),       // 10 background colour
    Record(PropByteData),         // 11 back picture
    Record(rtabi::PropPickList),  // 12 back-picture mode
    Record(PropByteData),         // 13 background sound
    Record(rtabi::PropInt),       // 14
    Record(rtabi::PropBool),      // 15 control box
    Record(rtabi::PropBool),      // 16 maximise box
    Record(rtabi::PropBool),      // 17 minimise box
    Record(rtabi::PropPickList),  // 18 start position
    Record(rtabi::PropBool),      // 19 movable
    Record(PropByteData),         // 20 icon
    Record(rtabi::PropBool),      // 21 Enter moves the focus
    Record(rtabi::PropBool),      // 22 Esc closes the window
    Record(rtabi::PropBool),      // 23 F1 opens the help file
    Record(rtabi::PropText),      // 24 help file
    Record(rtabi::PropInt),       // 25 help context
    Record(rtabi::PropBool),      // 26 shown in the taskbar
    Record(rtabi::PropBool),      // 27 drag from anywhere
    Record(rtabi::PropPickList),  // 28 built-in window shape
    Record(rtabi::PropBool),      // 29 always on top
};
static_assert(kWindowProperties.size() == 29 - 8 + 1);

class WindowUnit final : public BuiltinUnit {
public:
    WindowUnit(rtabi::WindowId windowId, const UnitTemplate& row, wxWindow* owner)
        : BuiltinUnit(kWindowProperties),
          m_frame(new TemplateFrame(windowId, owner, {row.left, row.top}, {row.width, row.height}))
    {
        m_frame->SetTitle(platform::ToWxString(row.name));
        // The defaults of a new window before its row's values arrive.
        m_store.SetInt(kWindowBackColour, static_cast<std::int32_t>(platform::kDefaultColour));
        m_store.SetInt(kWindowShownInTaskbar, 1);
        m_store.SetInt(kWindowBorderStyle, 2);
        Apply(kWindowBackColour);
        Apply(kWindowBorderStyle);
    }

    // The client area: the parent of the window's units.
    wxWindow* Window() const override { return &m_frame->Client(); }

    TemplateFrame& Frame() const { return *m_frame; }

    // Geometry on the screen, visibility and enabling of the whole window, frame included.
    void ReadCommon(CommonProperties& common) override { ReadWindowCommon(m_frame, common); }

    void ApplyCommon(PropertyIndex index, const CommonProperties& common) override
    {
        ApplyWindowCommon(m_frame, index, common);
    }

    // A window whose load fails is never shown: the frame goes, and the units' windows with it.
    void DestroyWindow() override { m_frame->Destroy(); }

private:
    void Apply(OwnPropertyIndex index) override
    {
        switch (index) {
        case kWindowTitle: m_frame->SetTitle(platform::ToWxString(m_store.Text(kWindowTitle))); break;
        case kWindowBorderStyle:
            m_frame->SetFrameWidth(FrameWidthOfBorderStyle(m_store.Int(kWindowBorderStyle)));
            break;
        case kWindowBackColour:
            m_frame->Client().SetBackColour(
                platform::ToWxColour(static_cast<platform::Colour>(m_store.Int(kWindowBackColour))));
            break;
        case kWindowBackPicture:
        case kWindowBackPictureMode:
            m_frame->Client().SetBackPicture(m_store.Bytes(kWindowBackPicture),
                                             m_store.Int(kWindowBackPictureMode));
            break;
        case kWindowEscCloses: m_frame->SetEscCloses(m_store.Bool(kWindowEscCloses)); break;
        case kWindowDragFromAnywhere:
            m_frame->SetDragFromAnywhere(m_store.Bool(kWindowDragFromAnywhere));
            break;
        default: break;  // stored only, or taken when the window is shown
        }
    }

    TemplateFrame* m_frame;  // destroyed by closing it, never by the unit
};

std::unique_ptr<Unit> CreateWindowUnit(const UnitCreation& creation)
{
    if (creation.row == nullptr)
        return nullptr;
    return std::make_unique<WindowUnit>(creation.windowId, *creation.row, creation.parent);
}

// Ends a paint event that draws nothing. Only wx's MSW port needs a drawing context for it, or the
// paint comes again; elsewhere making one costs a round of theme lookups and context set-up.
void SkipPaint([[maybe_unused]] wxWindow& window)
{
#ifdef __WXMSW__
    wxPaintDC validate(&window);
#endif
}

}  // namespace

int FrameWidthOfBorderStyle(std::int32_t style)
{
    if (style <= 0)
        return 0;
    return style == 1 ? 1 : 3;
}

wxPoint CentredPosition(wxSize screen, wxSize window)
{
    return {(screen.x - window.x) / 2, (screen.y - window.y) / 2};
}

wxRect BackPictureRect(wxSize client, wxSize picture)
{
    if (picture.x <= 0 || picture.y <= 0 || client.x <= 0 || client.y <= 0)
        return {};
    wxSize drawn = picture;
    if (picture.x > client.x || picture.y > client.y) {
        const double scale =
            std::min(static_cast<double>(client.x) / picture.x, static_cast<double>(client.y) / picture.y);
        drawn.x = std::max(1, static_cast<int>(std::lround(picture.x * scale)));
        drawn.y = std::max(1, static_cast<int>(std::lround(picture.y * scale)));
    }
    return {(client.x - drawn.x) / 2, (client.y - drawn.y) / 2, drawn.x, drawn.y};
}

std::vector<std::uint8_t> BlendOverColour(const PictureFrame& frame, int width, int height, wxColour under)
{
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb(pixels * 3);
    const unsigned back[3] = {under.Red(), under.Green(), under.Blue()};
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = frame.pixels.data() + i * 4;
        const unsigned alpha = p[3];
        const unsigned colour[3] = {p[2], p[1], p[0]};
        for (std::size_t c = 0; c < 3; ++c)
            rgb[i * 3 + c] =
                static_cast<std::uint8_t>((colour[c] * alpha + back[c] * (255 - alpha) + 127) / 255);
    }
    return rgb;
}

ClientSurface::ClientSurface(TemplateFrame& frame)
    : wxWindow(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_frame(frame)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    Bind(wxEVT_PAINT, &ClientSurface::OnPaint, this);
    Bind(wxEVT_SIZE, &ClientSurface::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ClientSurface::OnLeftDown, this);
    // The toolkit turns a quick second press into a double click; it moves the window too.
    Bind(wxEVT_LEFT_DCLICK, &ClientSurface::OnLeftDown, this);
}

void ClientSurface::SetBackColour(wxColour colour)
{
    m_colour = colour;
    m_drawn = wxNullBitmap;
    Refresh();
}

void ClientSurface::SetBackPicture(std::span<const std::uint8_t> bytes, std::int32_t mode)
{
    // A template writes the picture and then its mode: the bytes already held and decoded are not
    // decoded a second time for a new mode.
    if (!m_bytes.empty() && std::ranges::equal(bytes, m_bytes)) {
        m_mode = mode;
        m_drawn = wxNullBitmap;
        Refresh();
        return;
    }
    m_picture = DecodePicture(bytes);
    m_pictureSize = {m_picture.width, m_picture.height};
    if (m_picture.IsEmpty())
        std::vector<std::uint8_t>().swap(m_bytes);
    else
        m_bytes.assign(bytes.begin(), bytes.end());
    m_mode = mode;
    m_drawn = wxNullBitmap;
    Refresh();
}

void ClientSurface::OnSize(wxSizeEvent& event)
{
    m_drawn = wxNullBitmap;
    Refresh();
    event.Skip();
}

void ClientSurface::OnPaint(wxPaintEvent&)
{
    // Units fill their whole areas themselves: a repaint that lies inside them (the picture box's
    // every frame) leaves nothing here to draw, and then no drawing context is made at all.
    wxRegion uncovered = GetUpdateRegion();
    for (const wxWindow* child : GetChildren())
        if (child->IsShown())
            uncovered.Subtract(child->GetRect());
    if (uncovered.IsEmpty()) {
        SkipPaint(*this);
        return;
    }
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(m_colour));
    dc.Clear();
    if (m_bytes.empty())
        return;
    const wxRect place =
        m_mode == 2 ? BackPictureRect(GetClientSize(), m_pictureSize) : wxRect(wxPoint(0, 0), m_pictureSize);
    if (!m_drawn.IsOk() && !place.IsEmpty()) {
        // The pixels at the picture's own size are needed only until it is drawn; a new size or
        // colour decodes the bytes again.
        if (m_picture.IsEmpty())
            m_picture = DecodePicture(m_bytes);
        if (m_picture.IsEmpty())
            return;  // only when memory ran out: the background alone
        // Scaled over premultiplied colours, then blended: the same as blending first and
        // averaging the blended colours, without a second pass at the picture's own size.
        const PictureFrame scaled{ScalePixels(m_picture.frames.front().pixels, m_picture.width,
                                              m_picture.height, place.width, place.height)};
        const std::vector<std::uint8_t> rgb = BlendOverColour(scaled, place.width, place.height, m_colour);
        wxImage image(place.width, place.height);
        std::copy(rgb.begin(), rgb.end(), image.GetData());
        m_drawn = wxBitmap(image);
        m_picture = Picture{};
    }
    if (m_drawn.IsOk())
        dc.DrawBitmap(m_drawn, place.GetTopLeft());
}

void ClientSurface::OnLeftDown(wxMouseEvent& event)
{
    if (!m_frame.StartDrag(*this))
        event.Skip();
}

TemplateFrame::TemplateFrame(rtabi::WindowId windowId, wxWindow* owner, wxPoint position, wxSize size)
    : wxFrame(owner, wxID_ANY, wxEmptyString, position, size, wxBORDER_NONE | wxFRAME_SHAPED),
      m_windowId(windowId),
      m_drag(*this)
{
    // The toolkit's theme has been read with the frame; the client surface makes the first
    // font of the window's faces.
    RegisterFontAliases();
    m_client = new ClientSurface(*this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    Bind(wxEVT_PAINT, &TemplateFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &TemplateFrame::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &TemplateFrame::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &TemplateFrame::OnClose, this);
}

TemplateFrame::~TemplateFrame()
{
    Forget();
}

void TemplateFrame::SetFrameWidth(int width)
{
    m_frameWidth = width;
    const wxSize size = GetSize();
    m_client->SetSize(width, width, std::max(0, size.x - 2 * width), std::max(0, size.y - 2 * width));
    Refresh();
}

bool TemplateFrame::StartDrag(wxWindow& source)
{
    if (!m_dragFromAnywhere)
        return false;
    m_drag.Start(source);
    return true;
}

void TemplateFrame::OnSize(wxSizeEvent&)
{
    SetFrameWidth(m_frameWidth);
}

void TemplateFrame::OnPaint(wxPaintEvent&)
{
    // A raised edge: light and highlight above and to the left, dark shadow and shadow below and
    // to the right, then the button face.
    // A repaint of the client area or a unit reaches the frame too; only its edge is the frame's.
    wxRegion edge = GetUpdateRegion();
    edge.Subtract(m_client->GetRect());
    if (edge.IsEmpty()) {
        SkipPaint(*this);
        return;
    }
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxSize size = GetSize();
    const std::array<std::pair<wxSystemColour, wxSystemColour>, 2> edges = {
        std::pair{wxSYS_COLOUR_3DLIGHT, wxSYS_COLOUR_3DDKSHADOW},
        std::pair{wxSYS_COLOUR_3DHIGHLIGHT, wxSYS_COLOUR_3DSHADOW}};
    for (int i = 0; i < std::min<int>(m_frameWidth, edges.size()); ++i) {
        const int right = size.x - 1 - i, bottom = size.y - 1 - i;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(edges[static_cast<std::size_t>(i)].first)));
        dc.DrawLine(i, i, right, i);
        dc.DrawLine(i, i, i, bottom);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(edges[static_cast<std::size_t>(i)].second)));
        dc.DrawLine(i, bottom, right + 1, bottom);
        dc.DrawLine(right, i, right, bottom);
    }
}

void TemplateFrame::OnCharHook(wxKeyEvent& event)
{
    if (m_escCloses && event.GetKeyCode() == WXK_ESCAPE) {
        Close();
        return;
    }
    event.Skip();
}

void TemplateFrame::OnClose(wxCloseEvent&)
{
    Forget();
    Destroy();
}

void TemplateFrame::Forget()
{
    if (m_forgotten)
        return;
    m_forgotten = true;
    // Only our own registration: a window of the same id loaded since is another frame's.
    if (LoadedWindow* loaded = runtime::FindWindow(m_windowId);
        loaded != nullptr && !loaded->units.empty() && loaded->WindowUnit().unit != nullptr &&
        loaded->WindowUnit().unit->Window() == m_client) {
        ForgetWindow(m_windowId);
        OnTemplateWindowGone();
    }
}

TemplateFrame* FrameOf(wxWindow* window)
{
    return window != nullptr ? dynamic_cast<TemplateFrame*>(wxGetTopLevelParent(window)) : nullptr;
}

UnitType& WindowUnitType()
{
    static BuiltinUnitType type(kWindowProperties, CreateWindowUnit);
    return type;
}

void FinishWindowLoading(LoadedWindow& window)
{
    if (window.units.empty() || window.WindowUnit().unit == nullptr)
        return;
    auto* unit = dynamic_cast<WindowUnit*>(window.WindowUnit().unit.get());
    if (unit == nullptr)
        return;
    TemplateFrame& frame = unit->Frame();
    const PropertyStore& store = unit->Store();
    const UnitTemplate& row = *window.WindowUnit().row;

    // The screen's width and height are those of the primary monitor: on several monitors the
    // window opens in the middle of that one, not across the seam between two.
    if (store.Int(kWindowStartPosition) == 1)
        frame.Move(CentredOnPrimaryMonitor(DisplayMonitors(), frame.GetSize()));
    // A window off the taskbar is kept out of the pager too.
    const bool offTheTaskbar = !store.Bool(kWindowShownInTaskbar);
    long style = frame.GetWindowStyleFlag();
    if (offTheTaskbar)
        style |= wxFRAME_NO_TASKBAR;
    if (store.Bool(kWindowAlwaysOnTop))
        style |= wxSTAY_ON_TOP;
    if (style != frame.GetWindowStyleFlag())
        frame.SetWindowStyleFlag(style);
    SetSkipPagerHint(frame, offTheTaskbar);

    // Units lie in template order, the first on top. The toolkit stacks and draws a window's
    // children in the order they joined it, the last on top, so each unit, from the last to the
    // first, leaves the client area for a moment and joins it again at the top.
    wxWindow& client = frame.Client();
    for (auto it = window.units.rbegin(); it != window.units.rend(); ++it) {
        const LoadedUnit& loaded = **it;
        if (&loaded == &window.WindowUnit() || loaded.unit == nullptr)
            continue;
        wxWindow* unitWindow = loaded.unit->Window();
        if (unitWindow != nullptr && unitWindow->GetParent() == &client && unitWindow->Reparent(&frame))
            unitWindow->Reparent(&client);
    }
    if ((row.flags & kUnitVisible) != 0) {
        RealizeBeforeShow(frame);
        frame.Show();
        PresentShownWindow(frame);
    }
}

void OnTemplateWindowGone()
{
    if (LoadedWindows().empty() && wxTheApp != nullptr)
        wxTheApp->ExitMainLoop();
}

}  // namespace runtime
