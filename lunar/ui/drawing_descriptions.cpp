#include "lunar/ui/drawing_descriptions.h"

#include "platform/gbk_text.h"

#include <cstdlib>
#include <map>

namespace lunar {

namespace {

// The longest face name a description hands on, in bytes, as the stored form allows.
constexpr std::size_t kMaxFaceNameBytes = 31;

// Font quality numbers that ask for or against smoothed glyph edges.
constexpr std::uint8_t kQualityNotAntialiased = 3;
constexpr std::uint8_t kQualityAntialiased = 4;

wxPenStyle ToWxPenStyle(int style) {
    switch (style) {
    case kPenDash: return wxPENSTYLE_LONG_DASH;
    case kPenDot: return wxPENSTYLE_DOT;
    case kPenDashDot:
    case kPenDashDotDot: return wxPENSTYLE_DOT_DASH;
    case kPenNull: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;  // solid, inside-frame and anything unknown
    }
}

wxBrushStyle ToWxBrushStyle(int style, int hatch) {
    if (style == kBrushNull) return wxBRUSHSTYLE_TRANSPARENT;
    if (style != kBrushHatched) return wxBRUSHSTYLE_SOLID;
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

// The family nibble of pitchAndFamily: 0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script,
// 0x50 decorative.
wxFontFamily ToWxFamily(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return wxFONTFAMILY_ROMAN;
    case 0x20: return wxFONTFAMILY_SWISS;
    case 0x30: return wxFONTFAMILY_MODERN;
    case 0x40: return wxFONTFAMILY_SCRIPT;
    case 0x50: return wxFONTFAMILY_DECORATIVE;
    default: return wxFONTFAMILY_DEFAULT;
    }
}

}  // namespace

wxColour ToWxColour(platform::Colour colour) {
    return wxColour(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

platform::Colour FromWxColour(const wxColour& colour) {
    if (!colour.IsOk()) return 0;
    return platform::MakeColour(colour.Red(), colour.Green(), colour.Blue());
}

namespace {

// Pens, brushes and fonts are made once per description and handed out as shared copies: every
// painting step makes its own, and making them (a font above all) is dear. The caches are never
// destroyed, so no cached object is released after the GUI library has shut down.
template <typename Object>
std::map<std::string, Object>& Cache() {
    static auto* cache = new std::map<std::string, Object>;
    return *cache;
}

template <typename Object, typename Make>
Object Shared(const std::string& key, Make make) {
    auto& cache = Cache<Object>();
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const Object object = make();
    cache.emplace(key, object);
    return object;
}

wxPen MakeNewPen(const PenDescription& description) {
    wxPen pen(ToWxColour(description.colour), description.width < 1 ? 1 : description.width,
              ToWxPenStyle(description.style));
    // Square ends and corners that stop at the given points, so outlines and lines cover exactly
    // the pixels of their rectangles.
    pen.SetCap(wxCAP_BUTT);
    pen.SetJoin(wxJOIN_MITER);
    return pen;
}

}  // namespace

std::string DescriptionKey(const PenDescription& d) {
    return std::to_string(d.style) + ',' + std::to_string(d.width) + ',' +
           std::to_string(d.colour);
}

std::string DescriptionKey(const BrushDescription& d) {
    return std::to_string(d.style) + ',' + std::to_string(d.colour) + ',' +
           std::to_string(d.hatch);
}

std::string DescriptionKey(const FontDescription& d) {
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

wxPen MakePen(const PenDescription& d) {
    return Shared<wxPen>(DescriptionKey(d), [&d] { return MakeNewPen(d); });
}

wxBrush MakeBrush(const BrushDescription& d) {
    return Shared<wxBrush>(DescriptionKey(d), [&d] {
        return wxBrush(ToWxColour(d.colour), ToWxBrushStyle(d.style, d.hatch));
    });
}

namespace {

wxFont MakeNewFont(const FontDescription& description) {
    const int height = std::abs(description.height);
    wxFontInfo info = height == 0 ? wxFontInfo() : wxFontInfo(wxSize(0, height));
    const std::string face = description.faceName.substr(0, kMaxFaceNameBytes);
    if (!face.empty()) info.FaceName(wxString::FromUTF8(platform::GbkToUtf8(face)));
    info.Family(ToWxFamily(description.pitchAndFamily));
    if (description.weight > 0) info.Weight(description.weight);
    info.Italic(description.italic != 0);
    info.Underlined(description.underline != 0);
    info.Strikethrough(description.strikeOut != 0);
    if (description.charSet == kChineseCharset) info.Encoding(wxFONTENCODING_CP936);
    if (description.quality == kQualityNotAntialiased) info.AntiAliased(false);
    if (description.quality == kQualityAntialiased) info.AntiAliased(true);
    return wxFont(info);
}

}  // namespace

wxFont MakeFont(const FontDescription& description) {
    return Shared<wxFont>(DescriptionKey(description),
                          [&description] { return MakeNewFont(description); });
}

}  // namespace lunar
