// BufferedDC: the calendar component's drawing object for one painting step.
//
// A painter constructs one as a local object on a DC it already holds (a window's paint DC, a
// memory DC, or the drawing DC of another BufferedDC), draws through it, and calls RemoveDC before
// it returns. While attached, the drawing DC carries the object's own pen, brush and font, a
// transparent text background, the window colour behind text and the window-text colour for text.
// On release the target DC gets back exactly the pen, brush, font, text colours and background
// mode it had at construction, and the objects the BufferedDC made are dropped; the target DC
// itself is never closed or deleted.
//
// Buffered mode draws into an off-screen copy of the client area of the window that owns the
// target DC and copies it to the target on Flush or on release. The component's painters always
// draw unbuffered.
//
// Nesting: a BufferedDC may be constructed on the drawing DC of another one. The inner one saves
// the outer one's state at attach and puts it back on release, so the outer one goes on drawing
// with its own pen, brush, font and colours.
#pragma once

#include "lunar/ui/drawing_descriptions.h"
#include "platform/colour.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <memory>
#include <optional>
#include <string_view>

namespace lunar {

enum class Buffering : bool { Unbuffered, Buffered };

class BufferedDC {
public:
    // Attaches to target for one painting step. A null target, or a DC that cannot draw, attaches
    // nothing: the default pen, brush and font are still made but selected nowhere, and every
    // drawing call does nothing.
    explicit BufferedDC(wxDC* target, Buffering buffering = Buffering::Unbuffered);
    ~BufferedDC();

    BufferedDC(const BufferedDC&) = delete;
    BufferedDC& operator=(const BufferedDC&) = delete;

    // Releases the drawing DC: flushes a buffer not yet flushed, puts the target's state back and
    // drops the own pen, brush and font. Does nothing when nothing is attached, so calling it and
    // then destroying the object releases once.
    void RemoveDC();

    // Buffered only: copies the buffer to the same place in the target now.
    void Flush();

    // Replace the pen by the current one with the colour set, the width set when width >= 0 and
    // the style set unless it is kKeepPenStyle.
    void SetPen(platform::Colour colour, int width, PenStyle style);
    // Replace the brush by the current one with the colour set, the style set unless it is
    // kKeepBrushStyle and the hatch set unless it is kKeepHatch.
    void SetBrush(platform::Colour colour, BrushStyle style, HatchStyle hatch);
    // Replace the font by a copy of font; a null font, or one without a font made, gives the
    // default font. Given GetFont() it re-makes an identical font.
    void SetFont(const DrawingFont* font);
    void SetDefaultFont();
    // The own font object; valid while this object lives. Replacing the font changes its content.
    DrawingFont* GetFont() { return &m_font; }
    const DrawingPen& GetPen() const { return m_pen; }
    const DrawingBrush& GetBrush() const { return m_brush; }

    // Sets the text colour of the drawing DC; nothing when none is attached.
    void SetTextColour(platform::Colour colour);

    // The DC drawing goes to: the target itself unbuffered, the memory DC buffered, null when
    // detached. Nested painters are handed this DC.
    wxDC* DrawingDc() const { return m_drawing; }
    bool IsBuffered() const { return m_buffered; }
    // Buffered: the client rectangle of the window that owns the target DC; otherwise empty.
    const Rect& Area() const { return m_area; }

    // Drawing through the current pen, brush, font, colours and background mode. Coordinates are
    // the target window's client coordinates in both modes.

    // Outline in the pen, inside of the rectangle; filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const Rect& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    // Current position for LineTo.
    void MoveTo(int x, int y);
    // A line in the pen from the current position up to (x, y), the end point excluded; (x, y)
    // becomes the current position.
    void LineTo(int x, int y);
    // Fills rect with colour, pen and brush untouched; leaves the text background colour set to
    // colour.
    void FillSolidRect(const Rect& rect, platform::Colour colour);
    // Draws a GBK text placed in rect by format (TextFormat flags), clipped to rect, in the current
    // font and text colour on the current background mode.
    void DrawText(std::string_view gbkText, const Rect& rect, unsigned format);

private:
    // What the target DC holds and gets back on release.
    struct SavedState {
        wxPen pen;
        wxBrush brush;
        wxFont font;
        wxColour textForeground;
        wxColour textBackground;
        int backgroundMode = 0;
    };

    void Reset();
    void AttachTarget(wxDC* target, Buffering buffering);
    void ApplyDefaults();
    void SetDefaultPen();
    void SetDefaultBrush();
    void RestoreTarget();
    void DeletePen();
    void DeleteBrush();
    void DeleteFont();
    void ReplacePen(const PenDescription& description);
    void ReplaceBrush(const BrushDescription& description);
    void ReplaceFont(const FontDescription& description);

    wxDC* m_drawing = nullptr;  // the drawing DC; null when detached
    wxDC* m_target = nullptr;   // the DC given at attach; not owned
    Rect m_area;
    bool m_buffered = false;
    std::unique_ptr<wxMemoryDC> m_memory;
    wxBitmap m_buffer;
    DrawingPen m_pen;
    DrawingBrush m_brush;
    DrawingFont m_font;
    PenDescription m_penDescription;
    BrushDescription m_brushDescription;
    FontDescription m_fontDescription;
    // The target's state at attach, put back on release; in a nested object it holds the outer
    // object's pen, brush, font and colours.
    std::optional<SavedState> m_saved;
    bool m_flushed = false;
    wxPoint m_position;  // current position for LineTo
};

// The face and size every BufferedDC starts with: "宋体", character height 12.
FontDescription DefaultFontDescription();

}  // namespace lunar
