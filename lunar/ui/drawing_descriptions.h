// Pens, brushes and fonts of the calendar component's painters, kept as plain descriptions so that
// a drawing object can read back what it created (its colour, width, style, face, height) and make
// a changed copy; plus the rectangle and the text-placement flags the painters pass around.
#pragma once

#include "platform/colour.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <cstdint>
#include <string>

namespace lunar {

// A rectangle in logical coordinates; right and bottom are exclusive, so a rectangle
// (0, 20, 53, 53) covers the pixels x 0..52, y 20..52.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // True when (x, y) lies inside, right and bottom edges excluded.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles; the numbers are the ones the component's stored descriptions use. kKeepPenStyle
// asks BufferedDC::SetPen to keep the style of the pen in use.
enum PenStyle : int {
    kKeepPenStyle = -1,
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
    kPenInsideFrame = 6,
};

// Brush styles and hatch patterns, numbered as stored. kKeepBrushStyle and kKeepHatch ask
// BufferedDC::SetBrush to keep what the brush in use has.
enum BrushStyle : int {
    kKeepBrushStyle = -1,
    kBrushSolid = 0,
    kBrushNull = 1,  // hollow: nothing is filled
    kBrushHatched = 2,
};
enum HatchStyle : int {
    kKeepHatch = -1,
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchForwardDiagonal = 2,
    kHatchBackwardDiagonal = 3,
    kHatchCross = 4,
    kHatchDiagonalCross = 5,
};

// Character set numbers of a font description.
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kChineseCharset = 134;  // GB 2312 / GBK

// Placement flags of BufferedDC::DrawText, combinable: one horizontal and one vertical placement,
// plus kTextSingleLine. The values are those the painters are written with (0x25 = centred in
// both directions on one line).
enum TextFormat : unsigned {
    kTextLeft = 0x00,
    kTextCenter = 0x01,
    kTextRight = 0x02,
    kTextTop = 0x00,
    kTextVCenter = 0x04,
    kTextBottom = 0x08,
    kTextSingleLine = 0x20,
};

struct PenDescription {
    int style = kPenSolid;
    int width = 1;  // pixels; 0 draws one pixel wide as well
    platform::Colour colour = 0;

    friend bool operator==(const PenDescription&, const PenDescription&) = default;
};

struct BrushDescription {
    int style = kBrushSolid;
    platform::Colour colour = 0;
    int hatch = 0;  // a HatchStyle; read only for kBrushHatched

    friend bool operator==(const BrushDescription&, const BrushDescription&) = default;
};

// A font as the component describes it. The face name is a GBK text (at most 31 bytes are used).
// height < 0: character height of -height pixels; height > 0: cell height, taken as the pixel size
// too; 0: the GUI's default size. weight 0 is the normal weight, otherwise 100..900. escapement,
// orientation, width, precision and quality are kept for read-back but do not change the font
// that is made: our drawing layer has no per-font rotation or width.
struct FontDescription {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = kDefaultCharset;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // GBK

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// The drawing objects made from the descriptions. Each is made once per description and shared
// after that.
wxPen MakePen(const PenDescription& description);
wxBrush MakeBrush(const BrushDescription& description);
wxFont MakeFont(const FontDescription& description);
// A text that names a description: equal for equal descriptions only.
std::string DescriptionKey(const PenDescription& description);
std::string DescriptionKey(const BrushDescription& description);
std::string DescriptionKey(const FontDescription& description);

// A pen, brush or font that a drawing object owns, with the description it was made from. Empty
// until Create; Delete empties it again. Copying the description back needs an object made
// (HasHandle).
template <typename Desc, typename Object, Object (*Make)(const Desc&)>
class DrawingObject {
public:
    void Create(const Desc& description)
    {
        m_object = Make(description);
        m_description = description;
        m_key = DescriptionKey(description);
    }
    void Delete() { m_object = Object(); }
    bool HasHandle() const { return m_object.IsOk(); }
    const Desc& Description() const { return m_description; }
    const Object& Get() const { return m_object; }
    // DescriptionKey of the description; empty before the first Create.
    const std::string& Key() const { return m_key; }

private:
    Object m_object;
    Desc m_description;
    std::string m_key;
};

using DrawingPen = DrawingObject<PenDescription, wxPen, &MakePen>;
using DrawingBrush = DrawingObject<BrushDescription, wxBrush, &MakeBrush>;
using DrawingFont = DrawingObject<FontDescription, wxFont, &MakeFont>;

}  // namespace lunar
