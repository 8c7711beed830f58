#include "lunar/ui/buffered_dc.h"

#include "platform/gui/wx_values.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace lunar {

namespace {

platform::Colour SystemColour(wxSystemColour which)
{
    return platform::FromWxColour(wxSystemSettings::GetColour(which));
}

// The size of a text in a font, measured once per (font, text): the painters draw the same few
// dozen texts (day numbers, day and month names, weekday names) on every paint, and measuring
// lays the text out anew each time. The footer's texts change with the date, so the store is
// emptied whenever it has grown past kMaxCachedExtents entries.
constexpr std::size_t kMaxCachedExtents = 4096;

wxSize CachedTextExtent(wxDC& dc, const std::string& fontKey, const std::string& gbkText,
                        const wxString& text)
{
    static auto* extents = new std::map<std::pair<std::string, std::string>, wxSize>;
    auto key = std::make_pair(fontKey, gbkText);
    const auto found = extents->find(key);
    if (found != extents->end())
        return found->second;
    if (extents->size() >= kMaxCachedExtents)
        extents->clear();
    const wxSize size = dc.GetTextExtent(text);
    extents->emplace(std::move(key), size);
    return size;
}

// Fills area with colour and gives the DC back its pen and brush: the line runs of LineTo and the
// fills of FillSolidRect change neither.
void FillKeepingPenAndBrush(wxDC& dc, const wxRect& area, wxColour colour)
{
    const wxPen keptPen = dc.GetPen();
    const wxBrush keptBrush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(area);
    dc.SetBrush(keptBrush);
    dc.SetPen(keptPen);
}

}  // namespace

FontDescription DefaultFontDescription()
{
    FontDescription font;
    font.height = -12;
    font.charSet = kDefaultCharset;
    font.faceName = "\xcb\xce\xcc\xe5";  // 宋体
    return font;
}

BufferedDC::BufferedDC(wxDC* target, Buffering buffering)
{
    Reset();
    if (target != nullptr)
        AttachTarget(target, buffering);
}

BufferedDC::~BufferedDC()
{
    RemoveDC();
    m_font.Delete();
    m_brush.Delete();
    m_pen.Delete();
}

void BufferedDC::Reset()
{
    m_target = nullptr;
    m_buffered = false;
    m_area = Rect{};
    m_memory.reset();
    m_buffer = wxNullBitmap;
    m_saved.reset();
    m_flushed = false;
}

void BufferedDC::AttachTarget(wxDC* target, Buffering buffering)
{
    // A DC that cannot draw counts as one without a handle: nothing is attached to it.
    wxDC* handle = target->IsOk() ? target : nullptr;
    Rect area;
    if (handle != nullptr) {
        if (const wxWindow* window = handle->GetWindow()) {
            const wxSize client = window->GetClientSize();
            area = Rect{0, 0, client.GetWidth(), client.GetHeight()};
        }
    }

    RemoveDC();
    m_target = handle;
    m_buffered = buffering == Buffering::Buffered;

    if (handle != nullptr) {
        if (m_buffered) {
            m_area = area;
            m_memory = std::make_unique<wxMemoryDC>(handle);
            // A window without a client area still gets a one-pixel buffer so that drawing has
            // somewhere to go; a flush of the empty area copies nothing.
            m_buffer = wxBitmap(std::max(area.Width(), 1), std::max(area.Height(), 1), *handle);
            m_memory->SelectObject(m_buffer);
            if (!area.IsEmpty()) {
                m_memory->Blit(area.left, area.top, area.Width(), area.Height(), handle, 0, 0);
            }
            m_memory->SetLogicalOrigin(area.left, area.top);
            m_drawing = m_memory.get();
        } else {
            m_area = Rect{};
            m_drawing = handle;
        }
    }
    ApplyDefaults();
}

void BufferedDC::ApplyDefaults()
{
    if (m_target != nullptr) {
        m_saved = SavedState{m_target->GetPen(),
                             m_target->GetBrush(),
                             m_target->GetFont(),
                             m_target->GetTextForeground(),
                             m_target->GetTextBackground(),
                             m_target->GetBackgroundMode()};
    }
    SetDefaultPen();
    SetDefaultBrush();
    SetDefaultFont();
    if (m_drawing != nullptr) {
        m_drawing->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        m_drawing->SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        m_drawing->SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
}

void BufferedDC::SetDefaultPen()
{
    ReplacePen(PenDescription{kPenSolid, 1, SystemColour(wxSYS_COLOUR_WINDOWTEXT)});
}

void BufferedDC::SetDefaultBrush()
{
    ReplaceBrush(BrushDescription{kBrushSolid, SystemColour(wxSYS_COLOUR_WINDOW), 0});
}

void BufferedDC::SetDefaultFont()
{
    ReplaceFont(DefaultFontDescription());
}

void BufferedDC::SetPen(platform::Colour colour, int width, PenStyle style)
{
    // Start from the pen in use; without one the last description stands.
    if (m_pen.HasHandle())
        m_penDescription = m_pen.Description();
    PenDescription description = m_penDescription;
    description.colour = colour;
    if (width >= 0)
        description.width = width;
    if (style != kKeepPenStyle)
        description.style = style;
    ReplacePen(description);
}

void BufferedDC::SetBrush(platform::Colour colour, BrushStyle style, HatchStyle hatch)
{
    if (m_brush.HasHandle())
        m_brushDescription = m_brush.Description();
    BrushDescription description = m_brushDescription;
    description.colour = colour;
    if (style != kKeepBrushStyle)
        description.style = style;
    if (hatch != kKeepHatch)
        description.hatch = hatch;
    ReplaceBrush(description);
}

void BufferedDC::SetFont(const DrawingFont* font)
{
    if (font == nullptr || !font->HasHandle()) {
        SetDefaultFont();
        return;
    }
    // Copied before the old font goes, so the own font can be handed in.
    const FontDescription description = font->Description();
    ReplaceFont(description);
}

// The drawing DC takes the new object only when it holds a different one: shared objects of equal
// descriptions are the same object, and every selection costs a new drawing resource.
void BufferedDC::ReplacePen(const PenDescription& description)
{
    m_penDescription = description;
    DeletePen();
    m_pen.Create(m_penDescription);
    if (m_drawing != nullptr && m_pen.HasHandle() && !m_drawing->GetPen().IsSameAs(m_pen.Get())) {
        m_drawing->SetPen(m_pen.Get());
    }
}

void BufferedDC::ReplaceBrush(const BrushDescription& description)
{
    m_brushDescription = description;
    DeleteBrush();
    m_brush.Create(m_brushDescription);
    if (m_drawing != nullptr && m_brush.HasHandle() && !m_drawing->GetBrush().IsSameAs(m_brush.Get())) {
        m_drawing->SetBrush(m_brush.Get());
    }
}

void BufferedDC::ReplaceFont(const FontDescription& description)
{
    m_fontDescription = description;
    DeleteFont();
    m_font.Create(m_fontDescription);
    if (m_drawing != nullptr && m_font.HasHandle() && !m_drawing->GetFont().IsSameAs(m_font.Get())) {
        m_drawing->SetFont(m_font.Get());
    }
}

// Dropping an own object needs no other object selected first: the drawing DC keeps its own
// reference to what it holds, so the object in use stays valid until the next selection.
void BufferedDC::DeletePen()
{
    m_pen.Delete();
}
void BufferedDC::DeleteBrush()
{
    m_brush.Delete();
}
void BufferedDC::DeleteFont()
{
    m_font.Delete();
}

void BufferedDC::SetTextColour(platform::Colour colour)
{
    if (m_drawing != nullptr)
        m_drawing->SetTextForeground(platform::ToWxColour(colour));
}

void BufferedDC::Flush()
{
    if (m_target == nullptr || m_drawing == nullptr || !m_buffered)
        return;
    m_flushed = true;
    if (m_area.IsEmpty())
        return;
    m_target->Blit(m_area.left, m_area.top, m_area.Width(), m_area.Height(), m_memory.get(), m_area.left,
                   m_area.top);
}

void BufferedDC::RemoveDC()
{
    if (m_drawing == nullptr)
        return;
    if (m_buffered) {
        if (!m_flushed)
            Flush();
        m_memory->SelectObject(wxNullBitmap);
        m_buffer = wxNullBitmap;
        m_memory.reset();
    }
    m_drawing = nullptr;
    RestoreTarget();
    Reset();
}

void BufferedDC::RestoreTarget()
{
    if (m_target != nullptr && m_saved) {
        if (!m_target->GetPen().IsSameAs(m_saved->pen))
            m_target->SetPen(m_saved->pen);
        if (!m_target->GetBrush().IsSameAs(m_saved->brush))
            m_target->SetBrush(m_saved->brush);
        if (!m_target->GetFont().IsSameAs(m_saved->font))
            m_target->SetFont(m_saved->font);
        m_target->SetTextForeground(m_saved->textForeground);
        m_target->SetTextBackground(m_saved->textBackground);
        m_target->SetBackgroundMode(m_saved->backgroundMode);
    }
    DeletePen();
    DeleteBrush();
    DeleteFont();
}

void BufferedDC::Rectangle(int left, int top, int right, int bottom)
{
    if (m_drawing == nullptr || right <= left || bottom <= top)
        return;
    m_drawing->DrawRectangle(left, top, right - left, bottom - top);
}

void BufferedDC::MoveTo(int x, int y)
{
    m_position = wxPoint(x, y);
}

void BufferedDC::LineTo(int x, int y)
{
    const wxPoint from = m_position;
    m_position = wxPoint(x, y);
    if (m_drawing == nullptr)
        return;
    const wxPen& pen = m_drawing->GetPen();
    if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT)
        return;

    if (from == m_position)
        return;
    if (from.y == y || from.x == x) {
        // Horizontal and vertical lines are laid down as filled runs of pixels, so that they cover
        // exactly the pixels from the start up to, not including, the end point.
        if (pen.GetStyle() == wxPENSTYLE_SOLID) {
            const int width = std::max(pen.GetWidth(), 1);
            const int offset = (width - 1) / 2;
            wxRect run;
            if (from.y == y) {
                const int x0 = std::min(from.x, x + 1);
                const int x1 = std::max(from.x + 1, x);
                run = wxRect(x0, y - offset, x1 - x0, width);
            } else {
                const int y0 = std::min(from.y, y + 1);
                const int y1 = std::max(from.y + 1, y);
                run = wxRect(x - offset, y0, width, y1 - y0);
            }
            FillKeepingPenAndBrush(*m_drawing, run, pen.GetColour());
            return;
        }
    }
    m_drawing->DrawLine(from, m_position);
}

void BufferedDC::FillSolidRect(const Rect& rect, platform::Colour colour)
{
    if (m_drawing == nullptr)
        return;
    const wxColour fill = platform::ToWxColour(colour);
    m_drawing->SetTextBackground(fill);
    if (rect.IsEmpty())
        return;
    FillKeepingPenAndBrush(*m_drawing, wxRect(rect.left, rect.top, rect.Width(), rect.Height()), fill);
}

void BufferedDC::DrawText(std::string_view gbkText, const Rect& rect, unsigned format)
{
    if (m_drawing == nullptr || gbkText.empty() || rect.IsEmpty())
        return;
    const wxString text = platform::ToWxString(gbkText);
    // Sizes are remembered for the own font at the plain scale; any other font is measured.
    double scaleX = 1.0;
    double scaleY = 1.0;
    m_drawing->GetUserScale(&scaleX, &scaleY);
    wxSize extent;
    if (m_font.HasHandle() && m_drawing->GetFont() == m_font.Get() && scaleX == 1.0 && scaleY == 1.0) {
        extent = CachedTextExtent(*m_drawing, m_font.Key(), std::string(gbkText), text);
    } else {
        extent = m_drawing->GetTextExtent(text);
    }
    const int width = extent.GetWidth();
    const int height = extent.GetHeight();

    int x = rect.left;
    if (format & kTextCenter) {
        x = rect.left + (rect.Width() - width) / 2;
    } else if (format & kTextRight) {
        x = rect.right - width;
    }
    // Vertical placement applies to single-line text only; other text starts at the top.
    int y = rect.top;
    if (format & kTextSingleLine) {
        if (format & kTextVCenter) {
            y = rect.top + (rect.Height() - height) / 2;
        } else if (format & kTextBottom) {
            y = rect.bottom - height;
        }
    }
    // The text is clipped to rect; a text that lies inside needs no clipping.
    std::optional<wxDCClipper> clip;
    if (x < rect.left || y < rect.top || x + width > rect.right || y + height > rect.bottom) {
        clip.emplace(*m_drawing, rect.left, rect.top, rect.Width(), rect.Height());
    }
    // Straight to the graphics context where there is one: the DC's own text drawing measures the
    // text again only to track a bounding box that nothing here reads.
    if (wxGraphicsContext* context = m_drawing->GetGraphicsContext()) {
        if (m_drawing->GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT) {
            context->DrawText(text, x, y);
        } else {
            const wxBrush background(m_drawing->GetTextBackground());
            context->DrawText(text, x, y, context->CreateBrush(background));
        }
    } else {
        m_drawing->DrawText(text, x, y);
    }
}

}  // namespace lunar
