#include "lunar/ui/calendar_host_dialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "lunar/calendar_text.h"
#include "lunar/ui/dialog_templates.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"

namespace {

using lunar::CalendarHostDialog;
using lunar::LunarDate;

// The calendar code hands out GBK bytes, while the expected literals here are compared as UTF-8,
// so its text goes through this conversion before a comparison.
std::string Utf8(std::string_view gbk)
{
    return platform::GbkToUtf8(gbk);
}
// List items come back as wxString, already Unicode, so they need only this encoding step and not
// the GBK conversion.
std::string Utf8Of(const wxString& text)
{
    return text.ToStdString(wxConvUTF8);
}

// LunarDate carries Gregorian dates as well as lunar ones, so the meaning of the result depends on
// where it is used. A leap value of 1 marks a lunar leap month: MakeDate(2020, 4, 10, 1) is day 10
// of the leap fourth month, while the same call without the 1 is day 10 of the regular fourth
// month.
LunarDate MakeDate(int year, int month, int day, int leap = 0)
{
    LunarDate date;
    date.Set(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
             static_cast<std::uint16_t>(day), static_cast<std::uint8_t>(leap));
    return date;
}

// The day every new grid starts on in these tests.
LunarDate FixedToday()
{
    // Must stay the same day as the clock set in SetUp. It is also the first day of lunar 2024,
    // which is why the expected texts read 正月初一.
    return MakeDate(2024, 2, 10);
}

// Hears of the notifications a grid sends, so that a test can show that none came.
class RecordingTarget : public wxWindow, public lunar::CalendarNotifyTarget {
public:
    // Being a child window of the frame, the target is deleted together with it and needs no
    // cleanup of its own.
    explicit RecordingTarget(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
    wxWindow* CalendarNotifyWindow() override { return this; }
    // Only the code is kept, since the tests ask whether a notification came and not what it
    // carried.
    void OnCalendarNotify(int code, std::int32_t) override { codes.push_back(code); }
    std::vector<int> codes;
};

// A pop-up opener that records what the closing pop-up tells it.
class RecordingOwner : public lunar::CalendarPopupOwner {
public:
    explicit RecordingOwner(wxWindow* parent) : CalendarPopupOwner(parent, wxID_ANY) {}
    // Both calls write to one log, so a test can check their order as well as their number.
    void RaisePopupClosing() override { log.push_back("closing"); }
    void SetText(const std::string& text) override { log.push_back("text " + Utf8(text)); }
    std::vector<std::string> log;
};

// A failed wx check is a test failure here, not a message box that waits for a click.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& cond,
                  const wxString& message)
{
    // ADD_FAILURE does not stop the test, so the code behind a failed wx check runs on and later
    // expectations are still reported.
    ADD_FAILURE() << "wx assertion " << cond << " in " << function << " (" << file << ":" << line
                  << "): " << message;
}

class CalendarHostDialogTest : public ::testing::Test {
protected:
    // The assert handler comes first so that it also covers the creation of the windows below, and
    // the clock is fixed before a test can create a dialog, because a new dialog takes its date
    // from it.
    void SetUp() override
    {
        wxSetAssertHandler(&FailOnAssert);
        // The clock is state shared by the whole process, so TearDown has to take this function
        // out again. Noon keeps the time well away from a change of day.
        platform::SetLocalClock([] { return *platform::MakeDate(2024, 2, 10, 12, 0, 0); });
        m_frame = new wxFrame(nullptr, wxID_ANY, "host dialog test", wxPoint(0, 0), wxSize(500, 400));
        m_frame->Show();
        m_target = new RecordingTarget(m_frame);
    }
    void TearDown() override
    {
        // A top-level window is not deleted inside Destroy but put on a list of pending deletions.
        // The two calls that follow work off queued events and that list, so the frame and its
        // children are gone before the next test starts.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        platform::SetLocalClock({});
    }

    // A child-mode dialog in the frame, on `date`, with its selectors filled.
    CalendarHostDialog* MakeChild(LunarDate date, bool gregorian)
    {
        // The order matters. Child mode is chosen before Create, the grid gets its date and mode
        // before the selectors are filled, and the sync comes last because it selects the entries
        // that match the grid. Grid and selectors each have their own mode, so both are set. The
        // dialog belongs to the frame, which deletes it unless a test destroys it earlier.
        auto* dialog = new CalendarHostDialog();
        dialog->UseChildMode();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(dialog->Create(lunar::kChildTemplateName, m_frame));
        dialog->Grid().SetNotifyTarget(m_target);
        dialog->Grid().SetDate(date.year, date.month, date.day, lunar::Notify::No);
        dialog->Grid().SetMode(gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        dialog->SetSelectorMode(gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        dialog->FillSelectors();
        dialog->SyncSelectors();
        return dialog;
    }

    // What a user's pick in a list does: select the item, then the list's change event.
    static void Pick(wxChoice& list, int index)
    {
        // SetSelection sends no event in wxWidgets, so the selection alone would leave the dialog
        // unaware of the pick. The event built below is what makes its handler run.
        list.SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, list.GetId());
        event.SetEventObject(&list);
        event.SetInt(index);
        list.GetEventHandler()->ProcessEvent(event);
    }

    // The leap flag is left out of the comparison, since it has no meaning for a Gregorian date.
    static void ExpectGregorian(const CalendarHostDialog& dialog, LunarDate expected)
    {
        const LunarDate& actual = dialog.Grid().CurrentGregorianDate();
        EXPECT_EQ(actual.year, expected.year);
        EXPECT_EQ(actual.month, expected.month);
        EXPECT_EQ(actual.day, expected.day);
    }

    // Here the leap flag is compared too. Without it, a regular month and the leap month that
    // follows it would look the same.
    static void ExpectLunar(const CalendarHostDialog& dialog, LunarDate expected)
    {
        const LunarDate& actual = dialog.Grid().CurrentLunarDate();
        EXPECT_EQ(actual.year, expected.year);
        EXPECT_EQ(actual.month, expected.month);
        EXPECT_EQ(actual.day, expected.day);
        EXPECT_EQ(actual.leap, expected.leap);
    }

    wxFrame* m_frame = nullptr;
    RecordingTarget* m_target = nullptr;
};

TEST_F(CalendarHostDialogTest, StartsClosedInPopupModeWithTheBar)
{
    // The dialog can live on the stack here because it is never created as a window, so no parent
    // will try to delete it.
    CalendarHostDialog dialog;
    EXPECT_TRUE(dialog.IsClosed());
    EXPECT_FALSE(dialog.IsChildMode());
    EXPECT_FALSE(dialog.IsGregorianSelector());
    EXPECT_TRUE(dialog.IsSelectorBarShown());
    EXPECT_EQ(dialog.LeapMonth(), 0);
    EXPECT_TRUE(dialog.AnchorRect().IsEmpty());
    // Year 0 shows that no date has been saved yet; creation is what fills it in with the current
    // day.
    EXPECT_EQ(dialog.SavedDate().year, 0);
    EXPECT_TRUE(dialog.CurrentText().empty());
    EXPECT_FALSE(dialog.OwnerBox());
    EXPECT_EQ(dialog.GetHandle(), nullptr);
    int width = 0;
    int height = 0;
    // The size is known before there is a window: 365 x 262, made up of the 30-pixel bar and 232
    // pixels of grid.
    dialog.GetDialogSize(width, height);
    EXPECT_EQ(width, 365);
    EXPECT_EQ(height, 262);
}

TEST_F(CalendarHostDialogTest, CreationSizesTheDialogAndPlacesTheGridUnderTheBar)
{
    auto* dialog = new CalendarHostDialog();
    dialog->UseChildMode();
    ASSERT_TRUE(dialog->Create(lunar::kChildTemplateName, m_frame));
    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_EQ(dialog->GetSize(), wxSize(365, 262));
    EXPECT_EQ(dialog->GetPosition(), wxPoint(0, 0));
    // The grid starts right where the bar ends, at y 30, and takes the remaining height: 262 - 30
    // = 232.
    EXPECT_EQ(dialog->Grid().GetPosition(), wxPoint(0, 30));
    EXPECT_EQ(dialog->Grid().GetSize(), wxSize(365, 232));
    EXPECT_EQ(dialog->Grid().GetId(), CalendarHostDialog::kGridId);
    // Saved and marked date both come from the fixed clock. The saved one is what a pop-up goes
    // back to when it is closed with a restore.
    EXPECT_TRUE(dialog->SavedDate().Equals(FixedToday()));
    EXPECT_TRUE(dialog->Grid().MarkedDate().Equals(FixedToday()));
    EXPECT_EQ(Utf8(dialog->CurrentText()), "甲辰年(龙)正月初一 2024-2-10");
    // The lists exist only once the selectors are filled.
    EXPECT_EQ(dialog->YearList(), nullptr);
}

TEST_F(CalendarHostDialogTest, UnknownTemplateCreatesNothing)
{
    CalendarHostDialog dialog;
    // The name lookup fails, so no native window comes into being and the object stays in its
    // closed starting state.
    EXPECT_FALSE(dialog.Create("NO_SUCH_TEMPLATE", m_frame));
    EXPECT_EQ(dialog.GetHandle(), nullptr);
    EXPECT_TRUE(dialog.IsClosed());
}

TEST_F(CalendarHostDialogTest, SelectorBarHidesAndShowsWithTheDialogSize)
{
    CalendarHostDialog* dialog = MakeChild(FixedToday(), false);
    ASSERT_NE(dialog->YearList(), nullptr);
    ASSERT_TRUE(dialog->YearList()->IsShown());

    dialog->ShowSelectorBar(lunar::SelectorBar::Hidden);
    // With the bar hidden its height counts as 0, so the dialog loses 30 pixels (262 to 232), the
    // grid moves up to y 0, and the lists, which would otherwise lie over the grid, are hidden as
    // well.
    EXPECT_EQ(dialog->SelectorBarHeight(), 0);
    EXPECT_EQ(dialog->GetSize(), wxSize(365, 232));
    EXPECT_EQ(dialog->Grid().GetPosition(), wxPoint(0, 0));
    EXPECT_FALSE(dialog->YearList()->IsShown());
    EXPECT_FALSE(dialog->MonthList()->IsShown());

    dialog->ShowSelectorBar(lunar::SelectorBar::Shown);
    EXPECT_EQ(dialog->GetSize(), wxSize(365, 262));
    EXPECT_EQ(dialog->Grid().GetPosition(), wxPoint(0, 30));
    EXPECT_TRUE(dialog->YearList()->IsShown());

    // The current value changes nothing, not even a size given from outside.
    dialog->SetSize(200, 100);
    // The odd size set just before would be put back to 365 x 262 if this call did its layout
    // again, so an unchanged size proves that it returns without doing anything.
    dialog->ShowSelectorBar(lunar::SelectorBar::Shown);
    EXPECT_EQ(dialog->GetSize(), wxSize(200, 100));
}

TEST_F(CalendarHostDialogTest, BarHiddenBeforeCreationSizesTheNewWindow)
{
    auto* dialog = new CalendarHostDialog();
    // Without a window this call can only record the setting. Create and FillSelectors must both
    // honour it later, one for the size and the other for the visibility of the new lists.
    dialog->ShowSelectorBar(lunar::SelectorBar::Hidden);
    EXPECT_FALSE(dialog->IsSelectorBarShown());
    dialog->UseChildMode();
    ASSERT_TRUE(dialog->Create(lunar::kChildTemplateName, m_frame));
    EXPECT_EQ(dialog->GetSize(), wxSize(365, 232));
    EXPECT_EQ(dialog->Grid().GetPosition(), wxPoint(0, 0));
    dialog->FillSelectors();
    ASSERT_NE(dialog->YearList(), nullptr);
    EXPECT_FALSE(dialog->YearList()->IsShown());  // created hidden
}

TEST_F(CalendarHostDialogTest, GregorianSelectorListsYearsAndMonths)
{
    CalendarHostDialog* dialog = MakeChild(MakeDate(2024, 2, 10), true);
    ASSERT_NE(dialog->YearList(), nullptr);
    ASSERT_NE(dialog->MonthList(), nullptr);
    wxChoice& years = *dialog->YearList();
    wxChoice& months = *dialog->MonthList();
    // The lists run from 1902 to 2047 with both ends included: 2047 - 1902 + 1 = 146. The index of
    // a year is therefore the year minus 1902, so 2024 sits at 122.
    ASSERT_EQ(years.GetCount(), 146u);
    EXPECT_EQ(Utf8Of(years.GetString(0)), "公历 1902 年");
    EXPECT_EQ(Utf8Of(years.GetString(145)), "公历 2047 年");
    EXPECT_EQ(years.GetSelection(), 2024 - 1902);
    EXPECT_EQ(years.GetId(), CalendarHostDialog::kYearListId);
    ASSERT_EQ(months.GetCount(), 12u);
    EXPECT_EQ(Utf8Of(months.GetString(0)), "一月");
    EXPECT_EQ(Utf8Of(months.GetString(11)), "十二月");
    // Month entries count from 0, so February is at index 1.
    EXPECT_EQ(months.GetSelection(), 1);
    EXPECT_EQ(months.GetId(), CalendarHostDialog::kMonthListId);
    EXPECT_EQ(years.GetPosition(), wxPoint(3, 4));
    EXPECT_EQ(months.GetPosition(), wxPoint(107, 4));
    // Both lists stay inside the selector bar, clear of the grid, and the month list is wide
    // enough for its longest name.
    EXPECT_LE(years.GetRect().GetBottom(), 29);
    // GetBottom gives the last row that belongs to the rectangle, so 29 is the lowest value
    // allowed in a bar that covers rows 0 to 29.
    EXPECT_LE(months.GetRect().GetBottom(), 29);
    // The year list starts at x 3 and is 102 wide, so it ends before x 105 and leaves a small gap
    // to the month list at 107.
    EXPECT_EQ(years.GetSize().x, 102);
    EXPECT_EQ(months.GetSize().x, 61);
    EXPECT_LE(months.GetBestSize().x, 61);
}

TEST_F(CalendarHostDialogTest, LunarSelectorListsCycleYearsAndTheLeapMonth)
{
    // Lunar 2020 has a leap fourth month; 2020-06-01 is in it (闰四月初十).
    CalendarHostDialog* dialog = MakeChild(MakeDate(2020, 6, 1), false);
    ASSERT_NE(dialog->YearList(), nullptr);
    ASSERT_NE(dialog->MonthList(), nullptr);
    wxChoice& years = *dialog->YearList();
    wxChoice& months = *dialog->MonthList();
    ASSERT_EQ(years.GetCount(), 146u);
    std::string expected1902;
    // The expected entry is built by the calendar's own formatter from a day in May, which is
    // safely past the lunar new year, so the lunar year is 1902 too. The next expectations check a
    // literal text, so the formatter is not only compared with itself.
    lunar::FormatCalendarText(1902, 5, 1, "%Y(%S)-%y", expected1902);
    EXPECT_EQ(Utf8Of(years.GetString(0)), Utf8(expected1902));
    EXPECT_EQ(Utf8Of(years.GetString(2020 - 1902)), "庚子(鼠)-2020");
    EXPECT_EQ(years.GetSelection(), 2020 - 1902);

    EXPECT_EQ(dialog->LeapMonth(), 4);
    // Twelve regular months and the leap one. The leap entry takes index 4, right behind 四月 at
    // index 3, and the later months each move down one place, so the twelfth month is at 12 and
    // not at 11.
    ASSERT_EQ(months.GetCount(), 13u);
    EXPECT_EQ(Utf8Of(months.GetString(3)), "四月");
    EXPECT_EQ(Utf8Of(months.GetString(4)), "闰四月");
    EXPECT_EQ(Utf8Of(months.GetString(12)), "腊月");
    EXPECT_EQ(months.GetSelection(), 4);  // the grid's leap month

    // Picking the regular fourth month moves the grid there, day kept.
    Pick(months, 3);
    ExpectLunar(*dialog, MakeDate(2020, 4, 10));
    // Both entries stand for month number 4, so only the leap flag tells this pick from the one
    // before it.
    Pick(months, 4);
    ExpectLunar(*dialog, MakeDate(2020, 4, 10, 1));
    // Behind the leap entry the index equals the month number: index 5 is month 5. Before it, the
    // month number is the index plus 1.
    Pick(months, 5);
    ExpectLunar(*dialog, MakeDate(2020, 5, 10));
}

TEST_F(CalendarHostDialogTest, LastMonthOfALeapYearFallsBackToTheFirstInAYearWithout)
{
    CalendarHostDialog* dialog = MakeChild(MakeDate(2020, 6, 1), false);
    Pick(*dialog->MonthList(), 12);  // 腊月 of lunar 2020
    ExpectLunar(*dialog, MakeDate(2020, 12, 10));

    // The month list shrinks from 13 entries to 12, so the selected index 12 no longer exists. The
    // selection goes to index 0, and the grid follows to the first month with its day 10 kept.
    Pick(*dialog->YearList(), 2021 - 1902);  // lunar 2021 has no leap month
    EXPECT_EQ(dialog->LeapMonth(), 0);
    EXPECT_EQ(dialog->MonthList()->GetCount(), 12u);
    EXPECT_EQ(dialog->MonthList()->GetSelection(), 0);
    ExpectLunar(*dialog, MakeDate(2021, 1, 10));
}

TEST_F(CalendarHostDialogTest, LunarPositionSurvivesAYearChange)
{
    // From lunar 2020 (13 months) the sixth position is 五月; in 2021 it is 六月.
    CalendarHostDialog* dialog = MakeChild(MakeDate(2020, 6, 1), false);
    Pick(*dialog->MonthList(), 5);
    ExpectLunar(*dialog, MakeDate(2020, 5, 10));
    Pick(*dialog->YearList(), 2021 - 1902);
    // It is the position in the list that is kept, not the month number, so the grid moves from
    // month 5 to month 6 together with the year.
    EXPECT_EQ(dialog->MonthList()->GetSelection(), 5);
    ExpectLunar(*dialog, MakeDate(2021, 6, 10));
}

// Each case starts on January 31, so the day is lowered only where the target month is shorter.
// April 2024 gives 30, February 2024 gives 29, and March keeps 31.
TEST_F(CalendarHostDialogTest, GregorianPickLowersTheDayToTheMonthLength)
{
    struct Case {
        const char* what;
        int year;
        int monthIndex;
        LunarDate expected;
    };
    const Case cases[] = {
        {"April has 30 days", 2024, 3, MakeDate(2024, 4, 30)},
        {"February of a leap year", 2024, 1, MakeDate(2024, 2, 29)},
        {"February of a common year", 2023, 1, MakeDate(2023, 2, 28)},
        {"a 31-day month keeps the day", 2024, 2, MakeDate(2024, 3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarHostDialog* dialog = MakeChild(MakeDate(2024, 1, 31), true);
        // The year is picked before the month because January has 31 days in every year. Picking
        // the month first would lower the day to 29 in February 2024 before the year changed.
        if (c.year != 2024) {
            Pick(*dialog->YearList(), c.year - 1902);  // keeps January 31
            ExpectGregorian(*dialog, MakeDate(c.year, 1, 31));
        }
        Pick(*dialog->MonthList(), c.monthIndex);
        ExpectGregorian(*dialog, c.expected);
        // Removes this case's dialog so that the next case starts with a fresh one on January 31.
        dialog->Destroy();
    }
}

TEST_F(CalendarHostDialogTest, LunarPickLowersDayThirtyInAShortMonth)
{
    // 2024-03-09 is lunar 2024-01-29 ... lunar 2023-12-30 is 2024-02-09; lunar 2024 month 2 has
    // 30 days and month 3 has 29.
    CalendarHostDialog* dialog = MakeChild(MakeDate(2024, 4, 8), false);  // lunar 2024-02-30
    ExpectLunar(*dialog, MakeDate(2024, 2, 30));
    // Lunar 2024 has no leap month, so index 2 is the third month. That month has 29 days, and day
    // 30 is lowered to 29.
    Pick(*dialog->MonthList(), 2);
    ExpectLunar(*dialog, MakeDate(2024, 3, 29));
}

TEST_F(CalendarHostDialogTest, SelectorChangesMoveTheGridWithoutNotifying)
{
    CalendarHostDialog* dialog = MakeChild(FixedToday(), true);
    dialog->Grid().SetMarkedDate(FixedToday());
    // Brings the text up to date first, so that the copy taken below reflects the marked day and
    // can be compared after the picks.
    dialog->RefreshText();
    const std::string before = dialog->CurrentText();
    Pick(*dialog->MonthList(), 5);
    Pick(*dialog->YearList(), 2030 - 1902);
    // Gives queued notifications the chance to arrive. Without it, the empty log checked below
    // could merely mean that they were still waiting.
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(*dialog, MakeDate(2030, 6, 10));
    EXPECT_EQ(dialog->CurrentText(), before);
    EXPECT_TRUE(dialog->Grid().MarkedDate().Equals(FixedToday()));
    EXPECT_TRUE(m_target->codes.empty());
}

TEST_F(CalendarHostDialogTest, GridOutsideTheListedYearsLeavesTheListsWithoutSelection)
{
    // 2048 is one year past the end of the list, so there is no entry to select in either list.
    CalendarHostDialog* dialog = MakeChild(MakeDate(2048, 6, 1), true);
    EXPECT_EQ(dialog->YearList()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog->MonthList()->GetSelection(), wxNOT_FOUND);
    // With no listed year selected, a month pick has no year to go with and must leave the grid on
    // its date.
    Pick(*dialog->MonthList(), 2);
    ExpectGregorian(*dialog, MakeDate(2048, 6, 1));
}

// Empty or filled, both lists keep the height they have on a listed year, which holds a line of
// their text.
TEST_F(CalendarHostDialogTest, ListsKeepTheirHeightWithoutItems)
{
    CalendarHostDialog* normal = MakeChild(FixedToday(), false);
    // These heights, measured on a dialog with filled lists, are the reference for the cases
    // below, whose month lists stay empty.
    const int yearHeight = normal->YearList()->GetSize().y;
    const int monthHeight = normal->MonthList()->GetSize().y;
    wxClientDC dc(normal->YearList());
    dc.SetFont(normal->YearList()->GetFont());
    // The comparison is strict because the list needs room for its frame on top of one line of
    // text in its own font.
    EXPECT_GT(yearHeight, dc.GetCharHeight());
    EXPECT_GT(monthHeight, dc.GetCharHeight());

    struct Case {
        const char* what;
        LunarDate date;
        bool gregorian;
    };
    // The dates lie just outside the listed range on both sides, 1901 before its first year and
    // 2048 after its last.
    const Case cases[] = {
        {"lunar 1901", MakeDate(1901, 6, 1), false},
        {"Gregorian 1901", MakeDate(1901, 6, 1), true},
        {"lunar 2048", MakeDate(2048, 6, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalendarHostDialog* dialog = MakeChild(c.date, c.gregorian);
        ASSERT_EQ(dialog->MonthList()->GetCount(), 0u);  // no listed year: never filled
        EXPECT_EQ(dialog->YearList()->GetSize().y, yearHeight);
        EXPECT_EQ(dialog->MonthList()->GetSize().y, monthHeight);
        dialog->Destroy();
    }
}

// Counts the rows that come into and go out of a list's item model.
struct RowChanges {
    // Looks beneath wxChoice at the GTK model, where a refill shows up even if the items end up
    // the same. The swapped connection passes the address of the counter as the first argument, so
    // the handlers need no other parameter. The unary plus turns each lambda into the plain
    // function pointer that G_CALLBACK can cast. Because GTK holds that address, the object must
    // stay where it is while connected.
    explicit RowChanges(wxChoice* list) : model(gtk_combo_box_get_model(GTK_COMBO_BOX(list->GetHandle())))
    {
        g_signal_connect_swapped(model, "row-inserted", G_CALLBACK(+[](int* n) { ++*n; }), &count);
        g_signal_connect_swapped(model, "row-deleted", G_CALLBACK(+[](int* n) { ++*n; }), &count);
    }
    // The model belongs to the list and may live on after this object, so the handlers have to go
    // before the counter they write to does.
    ~RowChanges() { g_signal_handlers_disconnect_by_data(model, &count); }
    bool Unchanged(wxChoice* list) const
    {
        // Counting rows is not enough: a refill that gives the list a new model would leave the
        // old one silent, so the model itself must also be the same one.
        return count == 0 && gtk_combo_box_get_model(GTK_COMBO_BOX(list->GetHandle())) == model;
    }
    GtkTreeModel* model;
    int count = 0;
};

// A list that already holds the items it is to show keeps them, untouched; other items replace
// them.
TEST_F(CalendarHostDialogTest, ListsAreRefilledOnlyWithOtherItems)
{
    CalendarHostDialog* dialog = MakeChild(MakeDate(2024, 2, 10), false);
    {
        // The counters are created after MakeChild has filled the lists, so that first filling is
        // not counted. The block ends their watch before the next step changes the items.
        const RowChanges years(dialog->YearList());
        const RowChanges months(dialog->MonthList());
        dialog->Grid().SetDate(2024, 9, 1, lunar::Notify::No);  // the same lunar year
        dialog->SyncSelectors();
        // A sync within the same lunar year may move the selection but must not touch the rows.
        EXPECT_TRUE(months.Unchanged(dialog->MonthList()));
        EXPECT_EQ(dialog->MonthList()->GetSelection(), 6);  // 七月廿九
        dialog->FillSelectors();                            // the same mode
        EXPECT_TRUE(years.Unchanged(dialog->YearList()));
        EXPECT_EQ(dialog->YearList()->GetSelection(), 2024 - 1902);
    }
    {
        const RowChanges months(dialog->MonthList());
        dialog->Grid().SetDate(2023, 5, 1, lunar::Notify::No);  // lunar 2023 has a leap second month
        dialog->SyncSelectors();
        // Lunar 2023 has 13 months against the 12 of 2024, so the list's items really differ and a
        // refill is required.
        EXPECT_FALSE(months.Unchanged(dialog->MonthList()));
        EXPECT_EQ(dialog->MonthList()->GetCount(), 13u);
    }
    // The year range is the same in both modes but the texts are not, so a change of mode must
    // replace the items.
    dialog->SetSelectorMode(lunar::GridMode::Gregorian);
    dialog->FillSelectors();
    EXPECT_EQ(Utf8Of(dialog->YearList()->GetString(0)), "公历 1902 年");
}

TEST_F(CalendarHostDialogTest, SyncSelectorsFollowsTheGrid)
{
    // Where the month list's selection lands for the grid's date: a leap month's entry sits right
    // behind its regular month, so months after it move one place down.
    struct Case {
        const char* what;
        LunarDate date;  // Gregorian
        bool gregorian;
        int yearIndex;
        int leapMonth;
        int monthIndex;
        const char* monthText;
    };
    // The lunar 2023 rows share leap month 2 and show its effect on the index: month 2 is at 1,
    // the leap month at 2, and month 3 at 3 where it would be at 2 in a year without one. The 2021
    // row has no leap month, so month 5 is at 4, just as in Gregorian mode.
    const Case cases[] = {
        {"lunar 2023 闰二月初一", MakeDate(2023, 3, 22), false, 2023 - 1902, 2, 2, "闰二月"},
        {"lunar 2023 二月十九, before the leap month", MakeDate(2023, 3, 10), false, 2023 - 1902, 2, 1,
         "二月"},
        {"lunar 2023 三月十二, after the leap month", MakeDate(2023, 5, 1), false, 2023 - 1902, 2, 3, "三月"},
        {"lunar 2021 五月廿二, no leap month", MakeDate(2021, 7, 1), false, 2021 - 1902, 0, 4, "五月"},
        {"Gregorian 2023-05-01", MakeDate(2023, 5, 1), true, 2023 - 1902, 0, 4, "五月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog is opened on the fixed day in 2024 and moved afterwards, so the selections
        // can match only if the sync really follows the grid.
        CalendarHostDialog* dialog = MakeChild(FixedToday(), c.gregorian);
        dialog->Grid().SetDate(c.date.year, c.date.month, c.date.day, lunar::Notify::No);
        dialog->SyncSelectors();
        EXPECT_EQ(dialog->YearList()->GetSelection(), c.yearIndex);
        // The leap month is compared for lunar rows only; the 0 in the Gregorian row is a filler.
        if (!c.gregorian) {
            EXPECT_EQ(dialog->LeapMonth(), c.leapMonth);
        }
        // Fatal on purpose, since the next line reads the item at this index.
        ASSERT_EQ(dialog->MonthList()->GetSelection(), c.monthIndex);
        EXPECT_EQ(Utf8Of(dialog->MonthList()->GetString(static_cast<unsigned>(c.monthIndex))), c.monthText);
        dialog->Destroy();
    }
}

TEST_F(CalendarHostDialogTest, FormatTextDefaultsAndPlainFormats)
{
    EXPECT_EQ(Utf8(lunar::FormatDateText(2024, 2, 10, "")), "甲辰年(龙)正月初一 2024-2-10");
    // Text without format codes comes back as it went in.
    EXPECT_EQ(lunar::FormatDateText(2024, 2, 10, "no codes"), "no codes");
    CalendarHostDialog* dialog = MakeChild(FixedToday(), false);
    dialog->SetFormatText("%Y(%S)-%y");
    // Renders the text again with the new format before it is read. The codes give the cycle name,
    // the animal and the year number, so lunar 2024 reads 甲辰(龙)-2024.
    dialog->RefreshText();
    EXPECT_EQ(Utf8(dialog->CurrentText()), "甲辰(龙)-2024");
}

TEST_F(CalendarHostDialogTest, GregorianMonthNamesTable)
{
    const auto& names = lunar::GregorianMonthNames();
    // The table is indexed by month number, not counted from 0: 一月 is at 1 and 十二月 at 12. That is
    // one more than the month's index in the Gregorian list.
    const char* expected[] = {"",     "一月", "二月", "三月", "四月",   "五月",  "六月",
                              "七月", "八月", "九月", "十月", "十一月", "十二月"};
    for (std::size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Utf8(names[i]), expected[i]);
    }
}

TEST_F(CalendarHostDialogTest, BarPaintsItsColourAndTheTextAtTheRight)
{
    CalendarHostDialog* dialog = MakeChild(FixedToday(), false);
    // The bitmap has the size of the whole dialog, so painting that strays below the bar would be
    // seen.
    wxBitmap bitmap(365, 262, 24);
    wxMemoryDC dc(bitmap);
    // Black is neither the bar's colour nor white, so pixels the paint call leaves alone can be
    // told from both.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dialog->PaintSelectorBar(dc);
    // The bitmap must be released from the device context before its pixels are read through
    // another object.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();

    auto isBar = [&](int x, int y) {
        return image.GetRed(x, y) == 134 && image.GetGreen(x, y) == 138 && image.GetBlue(x, y) == 182;
    };
    // The threshold lets slightly blended edge pixels of the text count as white. The bar's own
    // colour stays out, as its highest component is 182.
    auto isWhite = [&](int x, int y) {
        return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
    };
    EXPECT_TRUE(isBar(0, 0));
    EXPECT_TRUE(isBar(364, 29));
    EXPECT_FALSE(isBar(0, 30));  // the bar is 30 pixels high
    // The starting values lie outside the image on the opposite sides, so the first white pixel
    // sets both. A right edge still at -1 afterwards means that no text was found.
    int whiteLeft = 365;
    int whiteRight = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 365; ++x) {
            if (isWhite(x, y)) {
                whiteLeft = std::min(whiteLeft, x);
                whiteRight = std::max(whiteRight, x);
            }
        }
    }
    ASSERT_GE(whiteRight, 0) << "no text drawn";
    // The month list covers x 107 to 167, so text that starts at 175 or later stays clear of it.
    EXPECT_GE(whiteLeft, 175);
    EXPECT_LT(whiteRight, 360);
    EXPECT_GT(whiteRight, 340);  // right-aligned against x 360
}

TEST_F(CalendarHostDialogTest, ChildModeConsumesClosingInputsAndStaysOpen)
{
    CalendarHostDialog* dialog = MakeChild(FixedToday(), false);
    auto* owner = new RecordingOwner(m_frame);
    dialog->SetOwnerBox(owner);
    // Moves the grid away from the saved date, so that an unwanted restore would be visible at the
    // end of the test.
    dialog->Grid().SetDate(2024, 5, 1, lunar::Notify::No);

    // A result of true means the input was consumed, not that the dialog closed. In child mode the
    // Escape character and the loss of activation are taken without further effect, while other
    // input is left for normal handling.
    EXPECT_TRUE(dialog->HandleChar(0x1B));
    EXPECT_TRUE(dialog->HandleActivate(lunar::Activation::Inactive));
    EXPECT_FALSE(dialog->HandleChar('a'));
    EXPECT_FALSE(dialog->HandleActivate(lunar::Activation::Active));
    dialog->HandleKeyDown(WXK_ESCAPE);
    dialog->HandleLeftButtonDown(wxPoint(-100, -100));
    // Even a direct request to close has no effect in child mode, so the owner hears nothing and
    // the date stays.
    dialog->ClosePopup(lunar::DateOnClose::Restore);

    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(owner->log.empty());
    ExpectGregorian(*dialog, MakeDate(2024, 5, 1));  // nothing restored
}

TEST(DialogTemplatesTest, BothTemplatesAndTheirPixelSize)
{
    const lunar::DialogTemplate* child = lunar::FindDialogTemplate("CNCALENDAR_IDD_MONTHCALENDARWND");
    const lunar::DialogTemplate* popup = lunar::FindDialogTemplate("CNCALENDAR_IDD_POPUPWND");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(lunar::FindDialogTemplate("CNCALENDAR_IDD_OTHER"), nullptr);
    // The two styles differ only in their highest hex digit, 4 for the child and 8 for the pop-up;
    // the values checked in the loop below are the same for both.
    EXPECT_EQ(child->style, 0x40000040u);
    EXPECT_EQ(popup->style, 0x80000040u);
    for (const lunar::DialogTemplate* entry : {child, popup}) {
        EXPECT_EQ(entry->extendedStyle, 0x02000088u);
        EXPECT_EQ(entry->width, 211);
        EXPECT_EQ(entry->height, 106);
        EXPECT_EQ(entry->pointSize, 9);
        EXPECT_EQ(entry->language, 2052);
        EXPECT_EQ(Utf8(entry->faceName), "宋体");
    }
    // A 9-point face of 6 x 12 pixels: 211 quarters of 6, 106 eighths of 12, rounded.
    const lunar::DialogBaseUnits base{6, 12};
    // 211 * 6 / 4 = 316.5, which rounds up to 317. Plain integer division would give 316. The
    // other two results come out whole: 106 * 12 / 8 = 159 and -2 * 6 / 4 = -3.
    EXPECT_EQ(lunar::DialogUnitsToPixelsX(211, base), 317);
    EXPECT_EQ(lunar::DialogUnitsToPixelsY(106, base), 159);
    EXPECT_EQ(lunar::DialogUnitsToPixelsX(-2, base), -3);
}

TEST(PopupPositionTest, OpensBelowTheBoxAndStaysOnTheScreen)
{
    struct Case {
        const char* what;
        lunar::Rect anchor;
        wxSize screen;
        wxPoint expected;
    };
    const wxSize popup(365, 262);
    // Anchors are given as left, top, right, bottom. At the right edge, 600 + 365 = 965 exceeds
    // 800, so the right sides are aligned: 750 - 365 = 385. At the bottom, 520 + 262 = 782 exceeds
    // 600, so the pop-up goes above: 500 - 262 = 238. An end exactly on the edge still fits, as
    // 435 + 365 = 800 shows. Results below zero, such as 200 - 365 = -165, become 0.
    const Case cases[] = {
        {"room below and to the right", {100, 100, 250, 120}, {800, 600}, {100, 120}},
        {"near the right edge: right-aligned", {600, 100, 750, 120}, {800, 600}, {385, 120}},
        {"near the bottom edge: above the box", {100, 500, 250, 520}, {800, 600}, {100, 238}},
        {"bottom-right corner", {600, 500, 750, 520}, {800, 600}, {385, 238}},
        {"exactly fits to the right", {435, 100, 500, 120}, {800, 600}, {435, 120}},
        {"never left of the screen", {10, 100, 200, 120}, {300, 600}, {0, 120}},
        {"never above the screen", {100, 100, 250, 120}, {800, 200}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lunar::PopupPosition(c.anchor, popup, c.screen), c.expected);
    }
}

class CalendarPopupTest : public CalendarHostDialogTest {
protected:
    // Leaves the dialog in its default pop-up mode and sets owner and anchor before Create, which
    // is given no parent: the dialog ends up inside a frame of its own, the holder. That frame is
    // shown here by the helper. The anchor is in screen coordinates.
    CalendarHostDialog* OpenPopup(RecordingOwner* owner)
    {
        auto* dialog = new CalendarHostDialog(owner);
        dialog->SetOwnerBox(owner);
        dialog->SetAnchorRect(lunar::Rect{40, 50, 190, 70});
        dialog->Grid().SetNotifyTarget(m_target);
        EXPECT_TRUE(dialog->Create(lunar::kPopupTemplateName, nullptr));
        dialog->FillSelectors();
        dialog->SyncSelectors();
        dialog->PopupHolder()->Show();
        return dialog;
    }
};

TEST_F(CalendarPopupTest, OpensUnderItsBox)
{
    auto* owner = new RecordingOwner(m_frame);
    CalendarHostDialog* dialog = OpenPopup(owner);
    ASSERT_NE(dialog->PopupHolder(), nullptr);
    // The left edge of the anchor and its bottom edge, 40 and 70, since the screen has room below
    // the box.
    EXPECT_EQ(dialog->PopupHolder()->GetPosition(), wxPoint(40, 70));
    EXPECT_EQ(dialog->PopupHolder()->GetSize(), wxSize(365, 262));
    EXPECT_EQ(dialog->GetParent(), dialog->PopupHolder());
    EXPECT_FALSE(dialog->IsClosed());
}

// The pop-up is a window of its own on the screen: hiding the bar shrinks that window too, so
// no strip of it is left below the grid.
TEST_F(CalendarPopupTest, HidingTheBarShrinksThePopupWindow)
{
    auto* owner = new RecordingOwner(m_frame);
    CalendarHostDialog* dialog = OpenPopup(owner);
    dialog->ShowSelectorBar(lunar::SelectorBar::Hidden);
    EXPECT_EQ(dialog->GetSize(), wxSize(365, 232));
    EXPECT_EQ(dialog->PopupHolder()->GetSize(), wxSize(365, 232));
    // The top left corner stays where it was, so the window gives up its height at the bottom.
    EXPECT_EQ(dialog->PopupHolder()->GetPosition(), wxPoint(40, 70));
    dialog->ShowSelectorBar(lunar::SelectorBar::Shown);
    EXPECT_EQ(dialog->PopupHolder()->GetSize(), wxSize(365, 262));
    // Inside its holder the dialog stays at the origin; only the holder has a position on the
    // screen.
    EXPECT_EQ(dialog->GetPosition(), wxPoint(0, 0));
}

TEST_F(CalendarPopupTest, EscapeAndOutsideClickRestoreTheSavedDateThenReport)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*close)(CalendarHostDialog&);
    };
    const Case cases[] = {
        {"Esc character", [](CalendarHostDialog& d) { EXPECT_TRUE(d.HandleChar(0x1B)); }},
        {"Esc key", [](CalendarHostDialog& d) { d.HandleKeyDown(WXK_ESCAPE); }},
        {"deactivation",
         [](CalendarHostDialog& d) { EXPECT_TRUE(d.HandleActivate(lunar::Activation::Inactive)); }},
        {"click outside",
         [](CalendarHostDialog& d) {
             // The point is in screen coordinates. The pop-up starts at (40, 70), so (5, 5) is
             // outside it.
             d.HandleLeftButtonDown({5, 5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* owner = new RecordingOwner(m_frame);
        CalendarHostDialog* dialog = OpenPopup(owner);
        // A weak reference turns null when the frame is deleted, so the test can still ask about
        // the frame once a plain pointer to it would dangle.
        wxWeakRef<wxFrame> holder(dialog->PopupHolder());
        dialog->Grid().SetDate(2024, 7, 15, lunar::Notify::No);  // as a selector pick would
        c.close(*dialog);
        EXPECT_TRUE(dialog->IsClosed());
        ExpectGregorian(*dialog, FixedToday());
        // The closing event comes first and the text second, and the text already shows the
        // restored date, not July 15.
        EXPECT_EQ(owner->log, (std::vector<std::string>{"closing", "text 甲辰年(龙)正月初一 2024-2-10"}));
        // A second closing does nothing.
        dialog->ClosePopup(lunar::DateOnClose::Restore);
        EXPECT_EQ(owner->log.size(), 2u);
        EXPECT_FALSE(holder->IsShown());
        // Closing hides the holder at once but leaves its deletion to idle time, which is why the
        // dialog could still be read above. After this call the dialog pointer must not be used.
        wxTheApp->ProcessIdle();
        EXPECT_FALSE(holder) << "the pop-up's window is gone";
    }
}

// An owner whose closing event ends it: the pop-up then neither restores nor reports, and closes.
TEST_F(CalendarPopupTest, OwnerGoneWithTheClosingEvent)
{
    class VanishingOwner : public RecordingOwner {
    public:
        using RecordingOwner::RecordingOwner;
        // An ordinary child window is deleted right inside Destroy, so the owner is already gone
        // when this call returns to the closing pop-up.
        void RaisePopupClosing() override { Destroy(); }
        void SetText(const std::string&) override { ADD_FAILURE() << "text for a gone owner"; }
    };
    auto* owner = new VanishingOwner(m_frame);
    wxWeakRef<wxWindow> ownerRef(owner);
    CalendarHostDialog* dialog = OpenPopup(owner);
    wxWeakRef<wxFrame> holder(dialog->PopupHolder());
    dialog->Grid().SetDate(2024, 7, 15, lunar::Notify::No);
    EXPECT_TRUE(dialog->HandleChar(0x1B));
    // Checked before idle processing to show that the owner went during the closing event itself.
    // The dialog must therefore look at its owner again after raising the event and before sending
    // the text.
    EXPECT_FALSE(ownerRef);
    EXPECT_TRUE(dialog->IsClosed());
    // The grid still shows July 15 because the restore step is skipped once the owner is gone.
    ExpectGregorian(*dialog, MakeDate(2024, 7, 15));
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(holder);
}

TEST_F(CalendarPopupTest, ClickInsideKeepsItOpen)
{
    auto* owner = new RecordingOwner(m_frame);
    CalendarHostDialog* dialog = OpenPopup(owner);
    // The handler takes screen coordinates, so the click is placed relative to the dialog's own
    // corner on the screen.
    dialog->HandleLeftButtonDown(dialog->GetScreenRect().GetPosition() + wxPoint(10, 10));
    EXPECT_FALSE(dialog->IsClosed());
    EXPECT_TRUE(owner->log.empty());
}

TEST_F(CalendarPopupTest, ClosingWithoutRestoreReportsTheShownDate)
{
    auto* owner = new RecordingOwner(m_frame);
    CalendarHostDialog* dialog = OpenPopup(owner);
    dialog->Grid().SetDate(2024, 7, 15, lunar::Notify::No);
    // Keep skips the return to the saved date, but the owner is still told of the closing and then
    // given the text.
    dialog->ClosePopup(lunar::DateOnClose::Keep);
    ExpectGregorian(*dialog, MakeDate(2024, 7, 15));
    ASSERT_EQ(owner->log.size(), 2u);
    // The text is made from the date the grid is left on: 2024-7-15 is the tenth day of the sixth
    // lunar month.
    EXPECT_EQ(owner->log[1], "text 甲辰年(龙)六月初十 2024-7-15");
}

}  // namespace
