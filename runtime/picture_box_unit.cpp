#include "runtime/picture_box_unit.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/weakref.h>
#include <zlib.h>

#include <array>

#include "runtime/builtin_unit.h"
#include "runtime/display_values.h"
#include "runtime/window_unit.h"

namespace runtime {
namespace {

// Own property records of the picture box, PropertyIndex 8..12.
constexpr std::array<rtabi::PropertyRecord, kPictureBoxPropertyCount> kPictureBoxProperties = {
    Record(rtabi::PropPickList),  // 8 border
    Record(rtabi::PropInt),       // 9 background colour
    Record(PropByteData),         // 10 picture
    Record(rtabi::PropPickList),  // 11 display mode
    Record(rtabi::PropBool),      // 12 play animation
};
static_assert(kPictureBoxProperties.size() == 12 - 8 + 1);

class PictureBoxUnit final : public BuiltinUnit {
public:
    PictureBoxUnit(const UnitTemplate& row, wxWindow* parent)
        : BuiltinUnit(kPictureBoxProperties),
          m_window(new PictureBoxWindow(parent, {row.left, row.top}, {row.width, row.height}))
    {
        m_store.SetInt(kPictureBoxBackColour, static_cast<std::int32_t>(platform::kDefaultColour));
        // The bytes stay in the store; the box asks for them again when it must decode anew.
        m_window->SetPictureSource([this] { return m_store.Bytes(kPictureBoxPicture); });
        m_window->Show((row.flags & kUnitVisible) != 0);
        m_window->Enable((row.flags & kUnitDisabled) == 0);
    }

    // The window belongs to its parent frame and may be destroyed before or after the unit; when
    // it outlives the unit it must not ask a store that is gone.
    ~PictureBoxUnit() override
    {
        if (m_windowAlive)
            m_windowAlive->SetPictureSource({});
    }

    wxWindow* Window() const override { return m_window; }

private:
    void Apply(std::int32_t index) override
    {
        switch (index) {
        case kPictureBoxBackColour:
            m_window->SetBackColour(ToWxColour(static_cast<platform::Colour>(m_store.Int(kPictureBoxBackColour))));
            break;
        case kPictureBoxPicture:
        case kPictureBoxDisplayMode:
            m_window->SetPicture(m_store.Bytes(kPictureBoxPicture), m_store.Int(kPictureBoxDisplayMode));
            break;
        case kPictureBoxAnimate: m_window->SetAnimate(m_store.Bool(kPictureBoxAnimate)); break;
        default: break;  // stored only
        }
    }

    PictureBoxWindow* m_window;
    wxWeakRef<PictureBoxWindow> m_windowAlive{m_window};
};

std::unique_ptr<Unit> CreatePictureBoxUnit(const UnitCreation& creation)
{
    if (creation.row == nullptr || creation.parent == nullptr)
        return nullptr;
    return std::make_unique<PictureBoxUnit>(*creation.row, creation.parent);
}

}  // namespace

PictureBoxWindow::PictureBoxWindow(wxWindow* parent, wxPoint position, wxSize size)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
      m_timer(*this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    Bind(wxEVT_PAINT, &PictureBoxWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &PictureBoxWindow::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &PictureBoxWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &PictureBoxWindow::OnLeftDown, this);
}

void PictureBoxWindow::SetBackColour(wxColour colour)
{
    m_colour = colour;
    // The frames are kept only as drawn over the old colour: they are made again.
    if (const auto bytes = PictureBytes(); !bytes.empty()) {
        const std::size_t shown = m_frame;
        Decode(bytes);
        if (shown < m_packed.size()) {
            m_frame = shown;
            ShowFrame();
        }
    }
    Refresh();
}

void PictureBoxWindow::SetPicture(std::span<const std::uint8_t> bytes, std::int32_t mode)
{
    if (m_source)
        std::vector<std::uint8_t>().swap(m_bytes);
    else
        m_bytes.assign(bytes.begin(), bytes.end());
    m_mode = mode;
    Decode(bytes);
}

void PictureBoxWindow::SetPictureSource(PictureSource source)
{
    m_source = std::move(source);
}

std::span<const std::uint8_t> PictureBoxWindow::PictureBytes() const
{
    return m_source ? m_source() : std::span<const std::uint8_t>(m_bytes);
}

void PictureBoxWindow::SetAnimate(bool animate)
{
    m_animate = animate;
    Restart();
}

void PictureBoxWindow::Decode(std::span<const std::uint8_t> bytes)
{
    const wxSize size = GetClientSize();
    m_picture = m_mode == 1 ? DecodePictureScaled(bytes, size.x, size.y) : DecodePicture(bytes);
    // Each frame is blended over the background colour once and kept only as drawn, deflated: its
    // pixels go, and only the frame on show is a bitmap, inflated when the frame comes up.
    m_packed.clear();
    m_packed.reserve(m_picture.frames.size());
    for (PictureFrame& frame : m_picture.frames) {
        const std::vector<std::uint8_t> rgb = BlendOverColour(frame, m_picture.width, m_picture.height, m_colour);
        std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rgb.size())));
        uLongf packedSize = static_cast<uLongf>(packed.size());
        if (compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED) != Z_OK)
            packedSize = 0;  // only when out of memory: the frame shows as the background
        packed.resize(packedSize);
        packed.shrink_to_fit();
        m_packed.push_back(std::move(packed));
        std::vector<std::uint8_t>().swap(frame.pixels);  // its memory goes too, not only its size
    }
    m_frame = 0;
    ShowFrame();
    Restart();
    Refresh();
}

void PictureBoxWindow::ShowFrame()
{
    m_shown = wxNullBitmap;
    if (m_frame >= m_packed.size() || m_packed[m_frame].empty())
        return;
    wxImage image(m_picture.width, m_picture.height, false);
    uLongf size = static_cast<uLongf>(m_picture.width) * static_cast<uLongf>(m_picture.height) * 3;
    const std::vector<std::uint8_t>& packed = m_packed[m_frame];
    if (uncompress(image.GetData(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
        return;
    m_shown = wxBitmap(image, 24);
}

void PictureBoxWindow::Restart()
{
    m_timer.Stop();
    if (m_animate && m_picture.IsAnimated() && m_frame < m_picture.frames.size())
        m_timer.StartOnce(m_picture.frames[m_frame].delayMs);
}

void PictureBoxWindow::Advance()
{
    if (m_picture.frames.empty())
        return;
    m_frame = (m_frame + 1) % m_picture.frames.size();
    ShowFrame();
    Refresh();
    Restart();
}

void PictureBoxWindow::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(m_colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (m_shown.IsOk())
        dc.DrawBitmap(m_shown, 0, 0);
}

void PictureBoxWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void PictureBoxWindow::OnSize(wxSizeEvent& event)
{
    if (m_mode == 1 && GetClientSize() != wxSize(m_picture.width, m_picture.height)) {
        if (const auto bytes = PictureBytes(); !bytes.empty())
            Decode(bytes);
    }
    event.Skip();
}

void PictureBoxWindow::OnLeftDown(wxMouseEvent& event)
{
    TemplateFrame* frame = FrameOf(this);
    if (frame == nullptr || !frame->StartDrag(*this))
        event.Skip();
}

UnitType& PictureBoxUnitType()
{
    static BuiltinUnitType type(kPictureBoxProperties, CreatePictureBoxUnit);
    return type;
}

}  // namespace runtime
