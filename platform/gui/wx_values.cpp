/*
 * Turns stored colour, text and font values into wx objects, and wx colours back into stored
 * values, keeping nothing between calls. FontFromRecord draws on the rest: the face goes through
 * ToWxString, the family through FamilyOf, and the size is settled last by the pixel-height
 * search.
 */
#include "platform/gui/wx_values.h"

#include <wx/settings.h>

#include <cstdlib>
#include <string>

#include "platform/gbk_text.h"
#include "platform/gui/pixel_font.h"

namespace platform {

namespace {

// Character set and quality numbers of a font record.
constexpr std::uint8_t kChineseCharset = 134;
constexpr std::uint8_t kQualityNotAntialiased = 3;
constexpr std::uint8_t kQualityAntialiased = 4;

// The family nibble of pitchAndFamily: 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative.
wxFontFamily FamilyOf(std::uint8_t pitchAndFamily)
{
    // The shift drops the low four bits, so 0x31 gives 3, modern; 0 and anything from 6 up take
    // the default family.
    switch (pitchAndFamily >> 4) {
    case 1: return wxFONTFAMILY_ROMAN;
    case 2: return wxFONTFAMILY_SWISS;
    case 3: return wxFONTFAMILY_MODERN;
    case 4: return wxFONTFAMILY_SCRIPT;
    case 5: return wxFONTFAMILY_DECORATIVE;
    default: return wxFONTFAMILY_DEFAULT;
    }
}

}  // namespace

wxColour ToWxColour(Colour colour)
{
    // Tested before the channels are split: the marker's low three bytes are zero and would come
    // out as black.
    if (IsDefaultColour(colour)) {
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    }
    return wxColour(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

Colour FromWxColour(const wxColour& colour)
{
    if (!colour.IsOk()) {
        return 0;
    }
    return MakeColour(colour.Red(), colour.Green(), colour.Blue());
}

wxString ToWxString(std::string_view gbk)
{
    return wxString::FromUTF8(GbkToUtf8(gbk));
}

wxFont FontFromRecord(const FontRecord& record)
{
    const int pixels = std::abs(record.height);
    wxFontInfo info;
    const std::string_view face = record.FaceText();
    if (!face.empty()) {
        info.FaceName(ToWxString(face));
    }
    info.Family(FamilyOf(record.pitchAndFamily))
        .Italic(record.italic != 0)
        .Underlined(record.underline != 0)
        .Strikethrough(record.strikeOut != 0);
    if (record.weight > 0) {
        info.Weight(record.weight);
    }
    if (record.charSet == kChineseCharset) {
        info.Encoding(wxFONTENCODING_CP936);
    }
    if (record.quality == kQualityNotAntialiased) {
        info.AntiAliased(false);
    }
    if (record.quality == kQualityAntialiased) {
        info.AntiAliased(true);
    }
    // The search needs a positive height, so a record of height 0 keeps the toolkit's default
    // size.
    return pixels > 0 ? FontOfPixelHeight(wxFont(info), pixels) : wxFont(info);
}

}  // namespace platform
