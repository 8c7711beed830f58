#include "lunar/ui/buffered_dc.h"

#include "platform/gbk_text.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

namespace lunar {

namespace {

platform::Colour SystemColour(wxSystemColour which) {
    return FromWxColour(wxSystemSettings::GetColour(which));
}

}  // namespace

FontDescription DefaultFontDescription() {
    FontDescription font;
    font.height = -12;
    font.charSet = kDefaultCharset;
    font.faceName = "\xcb\xce\xcc\xe5";  // 宋体
    return font;
}

BufferedDC::BufferedDC(wxDC* target, Buffering buffering) {
    Reset();
    if (target != nullptr) AttachTarget(target, buffering);
}

BufferedDC::~BufferedDC() {
    RemoveDC();
    m_font.Delete();
    m_brush.Delete();
    m_pen.Delete();
}

void BufferedDC::Reset() {
    m_target = nullptr;
    m_buffered = false;
    m_area = Rect{};
    m_memory.reset();
    m_buffer = wxNullBitmap;
    m_saved.reset();
    m_flushed = false;
    m_initialPen.reset();
    m_initialBrush.reset();
    m_initialFont.reset();
}

void BufferedDC::AttachTarget(wxDC* target, Buffering buffering) {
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

void BufferedDC::ApplyDefaults() {
    if (m_target != nullptr) {
        m_saved = SavedState{m_target->GetPen(),           m_target->GetBrush(),
                             m_target->GetFont(),          m_target->GetTextForeground(),
                             m_target->GetTextBackground(), m_target->GetBackgroundMode()};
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

void BufferedDC::SetDefaultPen() {
    ReplacePen(PenDescription{kPenSolid, 1, SystemColour(wxSYS_COLOUR_WINDOWTEXT)});
}

void BufferedDC::SetDefaultBrush() {
    ReplaceBrush(BrushDescription{kBrushSolid, SystemColour(wxSYS_COLOUR_WINDOW), 0});
}

void BufferedDC::SetDefaultFont() { ReplaceFont(DefaultFontDescription()); }

void BufferedDC::SetPen(platform::Colour colour, int width, int style) {
    // Start from the pen in use; without one the last description stands.
    if (m_pen.HasHandle()) m_penDescription = m_pen.Description();
    PenDescription description = m_penDescription;
    description.colour = colour;
    if (width >= 0) description.width = width;
    if (style >= 0) description.style = style;
    ReplacePen(description);
}

void BufferedDC::SetBrush(platform::Colour colour, int style, int hatch) {
    if (m_brush.HasHandle()) m_brushDescription = m_brush.Description();
    BrushDescription description = m_brushDescription;
    description.colour = colour;
    if (style >= 0) description.style = style;
    if (hatch >= 0) description.hatch = hatch;
    ReplaceBrush(description);
}

void BufferedDC::SetFont(const DrawingFont* font) {
    if (font == nullptr || !font->HasHandle()) {
        SetDefaultFont();
        return;
    }
    // Copied before the old font goes, so the own font can be handed in.
    const FontDescription description = font->Description();
    ReplaceFont(description);
}

void BufferedDC::ReplacePen(const PenDescription& description) {
    m_penDescription = description;
    DeletePen();
    m_pen.Create(m_penDescription);
    if (m_drawing != nullptr && m_pen.HasHandle()) {
        if (!m_initialPen) m_initialPen = m_drawing->GetPen();
        m_drawing->SetPen(m_pen.Get());
    }
}

void BufferedDC::ReplaceBrush(const BrushDescription& description) {
    m_brushDescription = description;
    DeleteBrush();
    m_brush.Create(m_brushDescription);
    if (m_drawing != nullptr && m_brush.HasHandle()) {
        if (!m_initialBrush) m_initialBrush = m_drawing->GetBrush();
        m_drawing->SetBrush(m_brush.Get());
    }
}

void BufferedDC::ReplaceFont(const FontDescription& description) {
    m_fontDescription = description;
    DeleteFont();
    m_font.Create(m_fontDescription);
    if (m_drawing != nullptr && m_font.HasHandle()) {
        if (!m_initialFont) m_initialFont = m_drawing->GetFont();
        m_drawing->SetFont(m_font.Get());
    }
}

void BufferedDC::DeletePen() {
    if (m_initialPen && m_initialPen->IsOk() && m_drawing != nullptr) m_drawing->SetPen(*m_initialPen);
    if (m_pen.HasHandle()) m_pen.Delete();
}

void BufferedDC::DeleteBrush() {
    if (m_initialBrush && m_initialBrush->IsOk() && m_drawing != nullptr) {
        m_drawing->SetBrush(*m_initialBrush);
    }
    if (m_brush.HasHandle()) m_brush.Delete();
}

void BufferedDC::DeleteFont() {
    if (m_initialFont && m_initialFont->IsOk() && m_drawing != nullptr) {
        m_drawing->SetFont(*m_initialFont);
    }
    if (m_font.HasHandle()) m_font.Delete();
}

void BufferedDC::SetTextColour(platform::Colour colour) {
    if (m_drawing != nullptr) m_drawing->SetTextForeground(ToWxColour(colour));
}

void BufferedDC::Flush() {
    if (m_target == nullptr || m_drawing == nullptr || !m_buffered) return;
    m_flushed = true;
    if (m_area.IsEmpty()) return;
    m_target->Blit(m_area.left, m_area.top, m_area.Width(), m_area.Height(), m_memory.get(),
                   m_area.left, m_area.top);
}

void BufferedDC::RemoveDC() {
    if (m_drawing == nullptr) return;
    if (m_buffered) {
        if (!m_flushed) Flush();
        m_memory->SelectObject(wxNullBitmap);
        m_buffer = wxNullBitmap;
        m_memory.reset();
    }
    m_drawing = nullptr;
    RestoreTarget();
    Reset();
}

void BufferedDC::RestoreTarget() {
    if (m_target != nullptr) {
        if (m_initialPen && m_initialPen->IsOk()) m_target->SetPen(*m_initialPen);
        if (m_initialBrush && m_initialBrush->IsOk()) m_target->SetBrush(*m_initialBrush);
        if (m_initialFont && m_initialFont->IsOk()) m_target->SetFont(*m_initialFont);
        if (m_saved) {
            m_target->SetPen(m_saved->pen);
            m_target->SetBrush(m_saved->brush);
            m_target->SetFont(m_saved->font);
            m_target->SetTextForeground(m_saved->textForeground);
            m_target->SetTextBackground(m_saved->textBackground);
            m_target->SetBackgroundMode(m_saved->backgroundMode);
        }
    }
    DeletePen();
    DeleteBrush();
    DeleteFont();
}

void BufferedDC::Rectangle(int left, int top, int right, int bottom) {
    if (m_drawing == nullptr || right <= left || bottom <= top) return;
    m_drawing->DrawRectangle(left, top, right - left, bottom - top);
}

void BufferedDC::MoveTo(int x, int y) { m_position = wxPoint(x, y); }

void BufferedDC::LineTo(int x, int y) {
    const wxPoint from = m_position;
    m_position = wxPoint(x, y);
    if (m_drawing == nullptr) return;
    const wxPen& pen = m_drawing->GetPen();
    if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT) return;

    if (from == m_position) return;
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
            const wxPen keptPen = pen;
            const wxBrush keptBrush = m_drawing->GetBrush();
            m_drawing->SetPen(*wxTRANSPARENT_PEN);
            m_drawing->SetBrush(wxBrush(keptPen.GetColour()));
            m_drawing->DrawRectangle(run);
            m_drawing->SetBrush(keptBrush);
            m_drawing->SetPen(keptPen);
            return;
        }
    }
    m_drawing->DrawLine(from, m_position);
}

void BufferedDC::FillSolidRect(const Rect& rect, platform::Colour colour) {
    if (m_drawing == nullptr) return;
    const wxColour fill = ToWxColour(colour);
    m_drawing->SetTextBackground(fill);
    if (rect.IsEmpty()) return;
    const wxPen keptPen = m_drawing->GetPen();
    const wxBrush keptBrush = m_drawing->GetBrush();
    m_drawing->SetPen(*wxTRANSPARENT_PEN);
    m_drawing->SetBrush(wxBrush(fill));
    m_drawing->DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    m_drawing->SetBrush(keptBrush);
    m_drawing->SetPen(keptPen);
}

void BufferedDC::DrawText(std::string_view gbkText, const Rect& rect, unsigned format) {
    if (m_drawing == nullptr || gbkText.empty() || rect.IsEmpty()) return;
    const wxString text = wxString::FromUTF8(platform::GbkToUtf8(gbkText));
    wxCoord width = 0;
    wxCoord height = 0;
    m_drawing->GetTextExtent(text, &width, &height);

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
    wxDCClipper clip(*m_drawing, rect.left, rect.top, rect.Width(), rect.Height());
    m_drawing->DrawText(text, x, y);
}

}  // namespace lunar
