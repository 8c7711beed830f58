// A font of a pixel height is the one the toolkit's own search finds, for the faces of the window
// templates and common ones, from sizes too small for any point size to large ones, and whatever
// default size the desktop theme gives the search to start from.
#include "platform/gui/pixel_font.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>

#include <string>

#include "runtime/x11/font_aliases.h"

namespace {

const bool kAliasesRegistered = runtime::RegisterFontAliases();

TEST(FontOfPixelHeight, FindsTheSizeOfTheToolkitsSearch)
{
    ASSERT_TRUE(kAliasesRegistered);
    const char* const faces[] = {"宋体", "微软雅黑", "LcdD", "DejaVu Sans", "DejaVu Serif"};
    const int heights[] = {1, 3, 7, 12, 13, 20, 21, 33, 48, 97};
    wxScreenDC dc;
    for (const char* face : faces) {
        for (const bool italic : {false, true}) {
            const wxFontInfo base = wxFontInfo().FaceName(wxString::FromUTF8(face)).Italic(italic);
            for (const int pixels : heights) {
                SCOPED_TRACE(std::string(face) + (italic ? " italic, " : ", ") + std::to_string(pixels) +
                             " px");
                const wxFont expected(
                    wxFontInfo(wxSize(0, pixels)).FaceName(wxString::FromUTF8(face)).Italic(italic));
                const wxFont found = platform::FontOfPixelHeight(wxFont(base), pixels);
                ASSERT_TRUE(found.IsOk());
                EXPECT_EQ(found.GetFractionalPointSize(), expected.GetFractionalPointSize());
                EXPECT_EQ(found.GetFaceName(), expected.GetFaceName());
                EXPECT_EQ(found.GetStyle(), expected.GetStyle());
                // Below two points no size fits and the toolkit keeps the smallest it tried.
                if (found.GetPointSize() > 1) {
                    dc.SetFont(found);
                    EXPECT_LE(dc.GetCharHeight(), pixels);
                }
            }
        }
    }
}

}  // namespace
