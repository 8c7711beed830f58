#include "lunar/ui/drawing_descriptions.h"

#include "platform/gui/wx_values.h"

#include <map>

namespace lunar {

namespace {

wxPenStyle ToWxPenStyle(int style)
{
    switch (style) {
    case kPenDash: return wxPENSTYLE_LONG_DASH;
    case kPenDot: return wxPENSTYLE_DOT;
    case kPenDashDot:
    case kPenDashDotDot: return wxPENSTYLE_DOT_DASH;
    case kPenNull: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;  // solid, inside-frame and anything unknown
    }
}

wxBrushStyle ToWxBrushStyle(int style, int hatch)
{
    if (style == kBrushNull)
        return wxBRUSHSTYLE_TRANSPARENT;
    if (style != kBrushHatched)
        return wxBRUSHSTYLE_SOLID;
    switch (hatch) {
    case kHatchHorizontal: return wxBRUSHSTYLE_HORIZONTAL_HATCH;
    case kHatchVertical: return wxBRUSHSTYLE_VERTICAL_HATCH;
    case kHatchForwardDiagonal: return wxBRUSHSTYLE_FDIAGONAL_HATCH;
    case kHatchBackwardDiagonal: return wxBRUSHSTYLE_BDIAGONAL_HATCH;
    case kHatchCross: return wxBRUSHSTYLE_CROSS_HATCH;
    case kHatchDiagonalCross: return wxBRUSHSTYLE_CROSSDIAG_HATCH;
    default: return wxBRUSHSTYLE_SOLID;
    }
}

}  // namespace

namespace {

// Pens, brushes and fonts are made once per description and handed out as shared copies: every
// painting step makes its own, and making them (a font above all) is dear. The caches are never
// destroyed, so no cached object is released after the GUI library has shut down.
template <typename Object>
std::map<std::string, Object>& Cache()
{
    static auto* cache = new std::map<std::string, Object>;
    return *cache;
}

template <typename Object, typename Make>
Object Shared(const std::string& key, Make make)
{
    auto& cache = Cache<Object>();
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const Object object = make();
    cache.emplace(key, object);
    return object;
}

wxPen MakeNewPen(const PenDescription& description)
{
    wxPen pen(platform::ToWxColour(description.colour), description.width < 1 ? 1 : description.width,
              ToWxPenStyle(description.style));
    // Square ends and corners that stop at the given points, so outlines and lines cover exactly
    // the pixels of their rectangles.
    pen.SetCap(wxCAP_BUTT);
    pen.SetJoin(wxJOIN_MITER);
    return pen;
}

}  // namespace

std::string DescriptionKey(const PenDescription& d)
{
    return std::to_string(d.style) + ',' + std::to_string(d.width) + ',' + std::to_string(d.colour);
}

std::string DescriptionKey(const BrushDescription& d)
{
    return std::to_string(d.style) + ',' + std::to_string(d.colour) + ',' + std::to_string(d.hatch);
}

std::string DescriptionKey(const FontDescription& d)
{
    std::string key = std::to_string(d.height) + ',' + std::to_string(d.width) + ',' +
                      std::to_string(d.escapement) + ',' + std::to_string(d.orientation) + ',' +
                      std::to_string(d.weight);
    for (const std::uint8_t byte : {d.italic, d.underline, d.strikeOut, d.charSet, d.outPrecision,
                                    d.clipPrecision, d.quality, d.pitchAndFamily}) {
        key += ',';
        key += std::to_string(byte);
    }
    key += ',';
    key += d.faceName;
    return key;
}

wxPen MakePen(const PenDescription& d)
{
    return Shared<wxPen>(DescriptionKey(d), [&d] { return MakeNewPen(d); });
}

wxBrush MakeBrush(const BrushDescription& d)
{
    return Shared<wxBrush>(DescriptionKey(d), [&d] {
        return wxBrush(platform::ToWxColour(d.colour), ToWxBrushStyle(d.style, d.hatch));
    });
}

namespace {

// The description as a font record: the same fields, the face cut to what a record holds.
wxFont MakeNewFont(const FontDescription& description)
{
    platform::FontRecord record{
        .height = description.height,
        .width = description.width,
        .escapement = description.escapement,
        .orientation = description.orientation,
        .weight = description.weight,
        .italic = description.italic,
        .underline = description.underline,
        .strikeOut = description.strikeOut,
        .charSet = description.charSet,
        .outPrecision = description.outPrecision,
        .clipPrecision = description.clipPrecision,
        .quality = description.quality,
        .pitchAndFamily = description.pitchAndFamily,
    };
    record.Face(description.faceName);
    return platform::FontFromRecord(record);
}

}  // namespace

wxFont MakeFont(const FontDescription& description)
{
    return Shared<wxFont>(DescriptionKey(description), [&description] { return MakeNewFont(description); });
}

}  // namespace lunar
