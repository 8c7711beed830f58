// The face names of window templates find installed fonts, for fontconfig and for drawn text.
#include "runtime/x11/font_aliases.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <string>
#include <vector>

namespace runtime {
namespace {

// The aliases must be in place before the toolkit makes its first font, as in the program.
const bool kAliasesRegistered = RegisterFontAliases();

std::string MatchedFamily(const char* family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string name;
    FcChar8* matched = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
        name = reinterpret_cast<const char*>(matched);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return name;
}

TEST(FontAliases, TemplateFaceNamesMatchInstalledFonts)
{
    ASSERT_TRUE(kAliasesRegistered);
    EXPECT_EQ(MatchedFamily("微软雅黑"), "WenQuanYi Micro Hei");
    EXPECT_EQ(MatchedFamily("宋体"), "AR PL UMing CN");
    EXPECT_EQ(MatchedFamily("LcdD"), "WenQuanYi Micro Hei Mono");
}

// Pixels of a text drawn black on white in the given face.
std::vector<unsigned char> Drawn(const wxString& face, const wxString& text)
{
    wxBitmap bitmap(120, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(wxFontInfo(20).FaceName(face));
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, 2, 2);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    return {image.GetData(), image.GetData() + 120 * 40 * 3};
}

TEST(FontAliases, TextInAnAliasedFaceIsDrawnWithTheInstalledFont)
{
    const wxString text = wxString::FromUTF8("宋体时钟 12");
    const auto song = Drawn(wxString::FromUTF8("宋体"), text);
    const auto yahei = Drawn(wxString::FromUTF8("微软雅黑"), text);
    EXPECT_EQ(song, Drawn("AR PL UMing CN", text));
    EXPECT_EQ(yahei, Drawn("WenQuanYi Micro Hei", text));
    EXPECT_NE(song, yahei);  // the two faces really draw differently
}

}  // namespace
}  // namespace runtime
