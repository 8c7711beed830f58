#include "runtime/units/picture_box_unit.h"

#include <malloc.h>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include <array>
#include <cstring>

#include "platform/gui/wx_values.h"
#include "runtime/units/builtin_unit.h"
#include "runtime/units/window_unit.h"
#include "runtime/x11/native_frames.h"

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
    void Apply(OwnPropertyIndex index) override
    {
        switch (index) {
        case kPictureBoxBackColour:
            m_window->SetBackColour(
                platform::ToWxColour(static_cast<platform::Colour>(m_store.Int(kPictureBoxBackColour))));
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

// A frame as drawn is kept run-length packed, pixel by pixel (three bytes each): a header byte
// 0..127 is followed by that many plus one pixels as they are; 128..255 by one pixel that repeats
// (header - 126) times, 2..129. An animation over a plain background packs well, and unpacking is
// little more than copying, so every frame of a quick animation can afford it.
constexpr std::size_t kMaxLiteralRun = 128;
constexpr std::size_t kMaxRepeatRun = 129;

std::vector<std::uint8_t> PackRgb(std::span<const std::uint8_t> rgb)
{
    const std::size_t count = rgb.size() / 3;
    const auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(&rgb[a * 3], &rgb[b * 3], 3) == 0;
    };
    std::vector<std::uint8_t> packed;
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < kMaxRepeatRun && same(i, i + run))
            ++run;
        if (run >= 2) {
            packed.push_back(static_cast<std::uint8_t>(run + 126));
            packed.insert(packed.end(), rgb.begin() + static_cast<std::ptrdiff_t>(i * 3),
                          rgb.begin() + static_cast<std::ptrdiff_t>(i * 3 + 3));
            i += run;
            continue;
        }
        // Literal pixels up to the next pair of equal ones.
        std::size_t literal = 1;
        while (i + literal < count && literal < kMaxLiteralRun &&
               !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
            ++literal;
        packed.push_back(static_cast<std::uint8_t>(literal - 1));
        packed.insert(packed.end(), rgb.begin() + static_cast<std::ptrdiff_t>(i * 3),
                      rgb.begin() + static_cast<std::ptrdiff_t>((i + literal) * 3));
        i += literal;
    }
    packed.shrink_to_fit();
    return packed;
}

// Unpacks into `rgb`, which holds exactly the frame's pixels; false if the runs do not fill it.
bool UnpackRgb(std::span<const std::uint8_t> packed, std::span<std::uint8_t> rgb)
{
    std::size_t in = 0, out = 0;
    while (in < packed.size()) {
        const unsigned header = packed[in++];
        if (header < kMaxLiteralRun) {
            const std::size_t bytes = (header + 1) * 3;
            if (in + bytes > packed.size() || out + bytes > rgb.size())
                return false;
            std::memcpy(&rgb[out], &packed[in], bytes);
            in += bytes;
            out += bytes;
        } else {
            const std::size_t repeat = header - 126;
            if (in + 3 > packed.size() || out + repeat * 3 > rgb.size())
                return false;
            for (std::size_t k = 0; k < repeat; ++k, out += 3)
                std::memcpy(&rgb[out], &packed[in], 3);
            in += 3;
        }
    }
    return out == rgb.size();
}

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
      m_clock([] { return std::chrono::steady_clock::now(); }),
      m_timer(*this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    Bind(wxEVT_PAINT, &PictureBoxWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &PictureBoxWindow::OnSize, this);
    Bind(wxEVT_MOVE, &PictureBoxWindow::OnPlaceChanged, this);
    Bind(wxEVT_SHOW, &PictureBoxWindow::OnPlaceChanged, this);
    Bind(wxEVT_LEFT_DOWN, &PictureBoxWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &PictureBoxWindow::OnLeftDown, this);
}

PictureBoxWindow::~PictureBoxWindow() = default;

void PictureBoxWindow::SetFrameClock(FrameClock clock)
{
    m_clock = std::move(clock);
}

bool PictureBoxWindow::ShowsNativeFrames() const
{
    return m_native != nullptr && m_native->FrameCount() > 0;
}

void PictureBoxWindow::SetBackColour(wxColour colour)
{
    m_colour = colour;
    // The frames are kept only as drawn over the old colour: they are made again.
    if (const auto bytes = PictureBytes(); !bytes.empty()) {
        const std::size_t shown = m_frame;
        Decode(bytes);
        if (shown < m_picture.frames.size()) {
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
    // Each frame is blended over the background colour once and kept only as drawn, packed: its
    // pixels go, and a frame is unpacked only when it is drawn through wx or sent to the server.
    m_packed.clear();
    m_packed.reserve(m_picture.frames.size());
    for (PictureFrame& frame : m_picture.frames) {
        const std::vector<std::uint8_t> rgb =
            BlendOverColour(frame, m_picture.width, m_picture.height, m_colour);
        std::vector<std::uint8_t> packed = PackRgb(rgb);
        m_packed.push_back(std::move(packed));
        std::vector<std::uint8_t>().swap(frame.pixels);  // its memory goes too, not only its size
    }
    m_frame = 0;
    m_shownFrame = static_cast<std::size_t>(-1);
    if (m_native && !UploadNativeFrames())
        m_native.reset();
    ShowFrame();
    Restart();
    Refresh();
}

bool PictureBoxWindow::UnpackFrame(std::size_t index) const
{
    m_unpacked.resize(static_cast<std::size_t>(m_picture.width) * static_cast<std::size_t>(m_picture.height) *
                      3);
    if (m_packed.empty() && ShowsNativeFrames())
        return m_native->ReadFrame(index, m_unpacked, m_picture.width, m_picture.height);
    if (index >= m_packed.size() || m_packed[index].empty())
        return false;
    return UnpackRgb(m_packed[index], m_unpacked);
}

const wxBitmap& PictureBoxWindow::FrameBitmap() const
{
    if (m_shownFrame == m_frame)
        return m_shown;
    m_shownFrame = m_frame;
    const int width = m_picture.width, height = m_picture.height;
    if (!UnpackFrame(m_frame)) {
        m_shown = wxNullBitmap;
        return m_shown;
    }
    // The frames share one bitmap whose pixels are written in place: no new bitmap per frame.
    if (!m_shown.IsOk() || m_shown.GetWidth() != width || m_shown.GetHeight() != height)
        m_shown = wxBitmap(width, height, 24);
    wxNativePixelData data(m_shown);
    if (data) {
        wxNativePixelData::Iterator row(data);
        const std::uint8_t* rgb = m_unpacked.data();
        for (int y = 0; y < height; ++y) {
            wxNativePixelData::Iterator pixel = row;
            for (int x = 0; x < width; ++x, ++pixel, rgb += 3) {
                pixel.Red() = rgb[0];
                pixel.Green() = rgb[1];
                pixel.Blue() = rgb[2];
            }
            row.OffsetY(data, 1);
        }
    } else {
        wxImage image(width, height, false);
        std::copy(m_unpacked.begin(), m_unpacked.end(), image.GetData());
        m_shown = wxBitmap(image, 24);
    }
    return m_shown;
}

void PictureBoxWindow::ShowFrame()
{
    if (m_native) {
        m_native->Show(m_frame);
        return;
    }
    Refresh();
}

void PictureBoxWindow::TryNativeFrames()
{
    m_native = NativeFrames::Create(*this);
    if (m_native && !UploadNativeFrames())
        m_native.reset();
}

bool PictureBoxWindow::UploadNativeFrames()
{
    m_native->ClearFrames();
    for (std::size_t i = 0; i < m_packed.size(); ++i)
        if (!UnpackFrame(i) || !m_native->AddFrame(m_unpacked, m_picture.width, m_picture.height, m_colour)) {
            m_native->ClearFrames();
            return false;
        }
    // The server holds the frames now; the box keeps no copy of its own, and the pages of the
    // freed frames and of the decoding before them, which lie between live blocks where the heap
    // cannot shrink by itself, go back to the system.
    if (m_native->FrameCount() > 0) {
        std::vector<std::vector<std::uint8_t>>().swap(m_packed);
        std::vector<std::uint8_t>().swap(m_unpacked);
        malloc_trim(0);
    }
    m_uploadedSize = GetClientSize();
    m_native->Show(m_frame);
    return true;
}

void PictureBoxWindow::Restart()
{
    m_timer.Stop();
    if (!m_animate || !m_picture.IsAnimated() || m_frame >= m_picture.frames.size())
        return;
    const int delay = m_picture.frames[m_frame].delayMs;
    m_due = m_clock() + std::chrono::milliseconds(delay);
    m_timer.StartOnce(delay);
}

void PictureBoxWindow::Advance()
{
    if (m_picture.frames.empty())
        return;
    m_frame = (m_frame + 1) % m_picture.frames.size();
    ShowFrame();
    if (!m_animate || !m_picture.IsAnimated())
        return;
    // The next frame is due its delay after this one was due, however late this one came.
    const auto now = m_clock();
    const std::chrono::milliseconds delay(m_picture.frames[m_frame].delayMs);
    m_due += delay;
    // After a stall longer than a whole loop (a suspended machine) the schedule starts again from
    // now rather than racing through the frames it missed.
    std::chrono::milliseconds loop(0);
    for (const PictureFrame& frame : m_picture.frames)
        loop += std::chrono::milliseconds(frame.delayMs);
    if (now - m_due > loop)
        m_due = now + delay;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_due - now);
    m_timer.StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

void PictureBoxWindow::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const wxBitmap& frame = FrameBitmap();
    const int covered = frame.IsOk() ? 1 : 0;
    const int frameWidth = covered ? std::min(frame.GetWidth(), size.x) : 0;
    const int frameHeight = covered ? std::min(frame.GetHeight(), size.y) : 0;
    // The background only where the frame leaves the box uncovered.
    if (frameWidth < size.x || frameHeight < size.y) {
        dc.SetBrush(wxBrush(m_colour));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(frameWidth, 0, size.x - frameWidth, size.y);
        dc.DrawRectangle(0, frameHeight, frameWidth, size.y - frameHeight);
    }
    if (covered)
        dc.DrawBitmap(frame, 0, 0);
}

void PictureBoxWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The first paint on screen is where a native window for the frames can be had.
    if (!m_native)
        TryNativeFrames();
    if (ShowsNativeFrames())
        return;  // the native window lies over the box and shows the frame
    Draw(dc);
}

void PictureBoxWindow::OnSize(wxSizeEvent& event)
{
    // Stretched frames are made anew at the new size; frames on the server are made anew at any
    // new size, the server's pixmaps being the box's size.
    const bool stretchedToAnotherSize =
        m_mode == 1 && GetClientSize() != wxSize(m_picture.width, m_picture.height);
    if (stretchedToAnotherSize || (ShowsNativeFrames() && GetClientSize() != m_uploadedSize)) {
        if (const auto bytes = PictureBytes(); !bytes.empty())
            Decode(bytes);
    }
    event.Skip();
}

void PictureBoxWindow::OnPlaceChanged(wxEvent& event)
{
    if (m_native)
        m_native->Show(m_frame);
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
