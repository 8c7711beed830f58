// The default GUI font does not follow the desktop theme's font: labels without a font of their
// own and the calendar's year lists keep the 12-pixel face they were laid out for, so their texts
// show whole. Run once per theme font (DESKCLOCK_THEME_FONT names the one in effect).
#include "platform/gui/default_gui_font.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "lunar/ui/buffered_dc.h"
#include "lunar/ui/calendar_host_dialog.h"
#include "lunar/ui/dialog_templates.h"
#include "runtime/units/label_unit.h"
#include "runtime/x11/font_aliases.h"
#include "tests/support/event_pump.h"

namespace {

// As in the program, the face names find their installed fonts before the first font is made.
const bool kAliasesRegistered = runtime::RegisterFontAliases();

std::string ThemeFont()
{
    const char* name = std::getenv("DESKCLOCK_THEME_FONT");
    return name != nullptr ? name : "";
}

using testsupport::PumpFor;

// The family fontconfig settles on for a font, as the text renderer draws it.
std::string DrawnFamily(const wxFont& font)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* loaded = pango_font_map_load_font(map, context, font.GetNativeFontInfo()->description);
    std::string family;
    if (loaded != nullptr) {
        PangoFontDescription* described = pango_font_describe(loaded);
        family = pango_font_description_get_family(described);
        pango_font_description_free(described);
        g_object_unref(loaded);
    }
    g_object_unref(context);
    return family;
}

TEST(DefaultGuiFont, TheThemeFontOfThisRunIsInEffect)
{
    // Without this the other tests would prove nothing about theme fonts.
    ASSERT_FALSE(ThemeFont().empty()) << "run through ctest, which names the theme font";
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &name, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), ThemeFont());
    g_free(name);
    const wxFont theme = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    EXPECT_EQ(theme.GetPointSize(), std::stoi(ThemeFont().substr(ThemeFont().rfind(' ') + 1)));
}

TEST(DefaultGuiFont, IsTheGridsTwelvePixelSongFace)
{
    ASSERT_TRUE(kAliasesRegistered);
    const wxFont& font = platform::DefaultGuiFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPixelSize().GetHeight(), 12);
    EXPECT_EQ(DrawnFamily(font), "AR PL UMing CN");

    const wxFont grid = lunar::MakeFont(lunar::DefaultFontDescription());
    EXPECT_EQ(font.GetFaceName(), grid.GetFaceName());
    EXPECT_EQ(font.GetPixelSize(), grid.GetPixelSize());
}

class ThemeFontWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "default GUI font", wxPoint(0, 0), wxSize(500, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    wxFrame* m_frame = nullptr;
};

// A label of the date block's size (72 x 48) with no font of its own: its three lines, the
// widest of them as wide as the block allows, fit in its height and width.
TEST_F(ThemeFontWindows, LabelWithoutAFontShowsTheDateBlockWhole)
{
    auto* label = new runtime::LabelWindow(m_frame, {10, 10}, {72, 48});
    const wxFont& font = label->Look().font;
    EXPECT_EQ(font.GetNativeFontInfoDesc(), platform::DefaultGuiFont().GetNativeFontInfoDesc());

    wxClientDC dc(label);
    dc.SetFont(font);
    EXPECT_LE(3 * dc.GetCharHeight(), 48);
    for (const char* line : {"闰十一月廿七", "星期三 12-31"}) {
        SCOPED_TRACE(line);
        EXPECT_LE(dc.GetTextExtent(wxString::FromUTF8(line)).x, 72);
    }
}

// The width the closed list has for its item text: its cell view less the text cell's padding.
int TextRoomOf(wxChoice& list)
{
    GtkWidget* combo = list.GetHandle();
    GtkWidget* cellView = gtk_bin_get_child(GTK_BIN(combo));
    if (cellView == nullptr) {
        return 0;
    }
    int room = gtk_widget_get_allocated_width(cellView);
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
    for (GList* cell = cells; cell != nullptr; cell = cell->next) {
        int xpad = 0;
        gtk_cell_renderer_get_padding(GTK_CELL_RENDERER(cell->data), &xpad, nullptr);
        room -= 2 * xpad;
    }
    g_list_free(cells);
    return room;
}

// Every year item, the longest of each mode among them, shows whole in the closed 102-pixel year list.
TEST_F(ThemeFontWindows, YearListShowsItsLongestItemWhole)
{
    struct Row {
        bool gregorian;
        const char* longestItem;
    };
    for (const Row& row : {Row{false, "甲辰(龙)-2024"}, Row{true, "公历 2024 年"}}) {
        SCOPED_TRACE(row.longestItem);
        auto* dialog = new lunar::CalendarHostDialog();
        dialog->UseChildMode();
        ASSERT_TRUE(dialog->Create(lunar::kChildTemplateName, m_frame));
        dialog->Grid().SetDate(2024, 5, 1, lunar::Notify::No);
        dialog->Grid().SetMode(row.gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        dialog->SetSelectorMode(row.gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        dialog->FillSelectors();
        dialog->SyncSelectors();
        PumpFor(100);

        wxChoice& years = *dialog->YearList();
        ASSERT_EQ(years.GetStringSelection().utf8_string(), row.longestItem);
        EXPECT_EQ(years.GetSize().x, lunar::CalendarHostDialog::kYearListRect.Width());
        wxClientDC dc(&years);
        dc.SetFont(years.GetFont());
        int widest = 0;
        for (unsigned i = 0; i < years.GetCount(); ++i) {
            widest = std::max(widest, dc.GetTextExtent(years.GetString(i)).x);
        }
        EXPECT_EQ(dc.GetTextExtent(years.GetStringSelection()).x, widest);
        EXPECT_LE(widest, TextRoomOf(years));
        // All of the list fits under the selector bar.
        EXPECT_LE(years.GetRect().GetBottom() + 1, lunar::CalendarHostDialog::kBarHeight);
        dialog->Destroy();
    }
}

}  // namespace
