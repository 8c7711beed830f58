// The conversions of colour values, GBK texts and font records to wx, shared by the runtime's
// units and the calendar's drawing object.
#include "platform/gui/wx_values.h"

#include <gtest/gtest.h>
#include <wx/settings.h>

#include <string>

#include "platform/gbk_text.h"

namespace {

TEST(WxValues, ColourValuesBecomeTheirColoursAndTheDefaultIsTheButtonFace)
{
    // The expected colour is asked of the system at run time, because the button face depends on
    // the desktop theme and no fixed number would hold everywhere.
    EXPECT_EQ(platform::ToWxColour(platform::kDefaultColour),
              wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    EXPECT_EQ(platform::ToWxColour(0x00000000), wxColour(0, 0, 0));
    // Read from the low byte up, FF is red 255, FA is green 250 and C2 is blue 194.
    EXPECT_EQ(platform::ToWxColour(0x00C2FAFF), wxColour(255, 250, 194));  // red in the low byte

    EXPECT_EQ(platform::FromWxColour(wxColour(255, 250, 194)), 0x00C2FAFFu);
    EXPECT_EQ(platform::FromWxColour(wxColour(1, 2, 3, 4)), 0x00030201u);  // alpha dropped
    // An invalid colour becomes 0, the same value as black, so a caller can't tell the two apart
    // afterwards.
    EXPECT_EQ(platform::FromWxColour(wxNullColour), 0u);
}

TEST(WxValues, GbkTextsAreShownAsTheirCharacters)
{
    // Each character takes two GBK bytes, so these four bytes become two characters. Comparing as
    // UTF-8 keeps the check independent of the locale.
    EXPECT_EQ(platform::ToWxString("\xcb\xce\xcc\xe5").utf8_string(), "宋体");
    EXPECT_EQ(platform::ToWxString("").utf8_string(), "");
}

TEST(WxValues, FontRecordsMakeTheFontsTheyDescribe)
{
    struct Row {
        const char* what;
        platform::FontRecord record;
        int weight;
        wxFontStyle style;
        bool underlined;
        bool struckThrough;
    };
    // Weights of 0 and below become 400, while 700 passes through unchanged. A field that a row
    // doesn't name keeps its default.
    const Row rows[] = {
        {"character height, weight 0 is normal",
         {.height = -20, .weight = 0},
         400,
         wxFONTSTYLE_NORMAL,
         false,
         false},
        {"a negative weight is normal", {.height = -12, .weight = -5}, 400, wxFONTSTYLE_NORMAL, false, false},
        {"bold italic", {.height = -30, .weight = 700, .italic = 1}, 700, wxFONTSTYLE_ITALIC, false, false},
        {"underline and strike-out",
         {.height = -16, .underline = 1, .strikeOut = 1},
         400,
         wxFONTSTYLE_NORMAL,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxFont font = platform::FontFromRecord(row.record);
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetNumericWeight(), row.weight);
        EXPECT_EQ(font.GetStyle(), row.style);
        EXPECT_EQ(font.GetUnderlined(), row.underlined);
        EXPECT_EQ(font.GetStrikethrough(), row.struckThrough);
    }
}

// The size the toolkit gives depends on the face it finds; a cell height and the same character
// height ask for the same size.
TEST(WxValues, ACellHeightIsTakenAsTheCharacterHeight)
{
    const wxFont character = platform::FontFromRecord({.height = -20});
    const wxFont cell = platform::FontFromRecord({.height = 20});
    EXPECT_EQ(cell.GetPixelSize(), character.GetPixelSize());
    // Twice the height must give another size; otherwise a conversion that ignored the height
    // would pass the check above.
    EXPECT_NE(platform::FontFromRecord({.height = -40}).GetPixelSize(), character.GetPixelSize());
}

TEST(WxValues, AFontRecordsFaceIsConvertedFromGbkAndCutToWhatTheRecordHolds)
{
    platform::FontRecord record{.height = -12};
    record.Face(platform::Utf8ToGbk("宋体"));
    EXPECT_EQ(platform::FontFromRecord(record).GetFaceName().utf8_string(), "宋体");

    // Of forty one-byte letters the first 31 remain. The record's own text is read back, so the
    // result doesn't depend on which fonts are installed.
    const std::string longFace(40, 'A');
    record.Face(longFace);
    EXPECT_EQ(record.FaceText(), longFace.substr(0, 31));
}

}  // namespace
