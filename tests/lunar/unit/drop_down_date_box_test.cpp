/*
 * Drives a date box inside a real wx frame and checks its text, its drop button and the life of
 * its pop-up calendar. The fixture fixes the clock and installs a callback that appends each
 * raised event to g_events, together with the text the box showed at that moment. Some tests call
 * the grid or the box directly, while others send pointer and key input through the toolkit and
 * pump events before they look. Calls into the grid may post their notifications, so pending
 * events are processed before results are read, and deferred window deletion needs an idle pass.
 */
#include "lunar/unit/drop_down_date_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "lunar/unit/runtime_notify.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"
#include "tests/lunar/unit/grid_cells.h"
#include "tests/support/event_pump.h"

namespace {

using lunar::DropDownDateBox;

using lunar::LunarDate;
using testsupport::PumpFor;

// Both ids are handed to Create and must come back unchanged in each event record.
constexpr rtabi::WindowId kWindowId = 0x52010001;
constexpr rtabi::UnitId kUnitId = 0x16010004;

// Noon on the first day of lunar 2024. A pop-up opened before any pick starts on this day, which
// gives the text "甲辰年(龙)正月初一 2024-2-10" expected after a cancelled choice.
platform::DATE GridToday()
{
    return *platform::MakeDate(2024, 2, 10, 12, 0, 0);
}

// A copy of one event, taken while it is raised. The text is kept with it because the order of
// event and text update is itself under test.
struct HeardEvent {
    std::int32_t index;
    std::vector<std::int32_t> arguments;
    std::string boxText;  // what the box showed when the event was raised
};
std::vector<HeardEvent> g_events;
DropDownDateBox* g_box = nullptr;

// The arguments are copied here and nothing keeps the record's address after the call returns.
// g_box may be null: it is cleared before the box is destroyed, so an event raised during
// destruction does not read a dying window.
std::int32_t RecordingCallback(std::int32_t code, std::intptr_t p1, std::intptr_t)
{
    if (code == rtabi::NotifyEvent) {
        const auto* record = reinterpret_cast<const rtabi::EventNotifyRecord*>(p1);
        EXPECT_EQ(record->windowId, kWindowId);
        EXPECT_EQ(record->unitId, kUnitId);
        g_events.push_back({record->eventIndex,
                            {record->arguments, record->arguments + record->argumentCount},
                            g_box != nullptr ? platform::GbkToUtf8(g_box->Text()) : ""});
    }
    return 0;
}

// The rectangle the window covers on the screen as drawn, its border included: the bounding box
// of the pixels around it that differ from its parent's background.
wxRect DrawnRect(const wxWindow& window)
{
    // The margin of 6 pixels brings some of the parent into the picture, so the parent must show
    // one plain colour there and the margin must lie on the screen.
    const wxRect around = window.GetScreenRect().Inflate(6);
    wxScreenDC screen;
    wxBitmap bitmap(around.width, around.height, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, around.width, around.height, &screen, around.x, around.y);
    }
    const wxImage image = bitmap.ConvertToImage();
    const auto pixel = [&](int x, int y) {
        return std::array{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    };
    // The corner pixel lies in the margin, outside the window, and so stands for the parent's
    // background. The limits start inverted, so the first differing pixel sets all four.
    const auto background = pixel(0, 0);
    int left = around.width, top = around.height, right = -1, bottom = -1;
    for (int y = 0; y < around.height; ++y) {
        for (int x = 0; x < around.width; ++x) {
            if (pixel(x, y) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both limits are inclusive, hence the + 1: columns 6 to 165 make a width of 160. If no pixel
    // differed the size would come out negative, which the caller's size comparison rejects.
    return {around.x + left, around.y + top, right - left + 1, bottom - top + 1};
}

std::vector<std::int32_t> EventIndices()
{
    std::vector<std::int32_t> indices;
    for (const HeardEvent& event : g_events) {
        indices.push_back(event.index);
    }
    return indices;
}

// Turns a wx assertion into a test failure with its place and text, and lets the test run on.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& cond,
                  const wxString& message)
{
    ADD_FAILURE() << "wx assertion " << cond << " in " << function << " (" << file << ":" << line
                  << "): " << message;
}

class DropDownDateBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxSetAssertHandler(&FailOnAssert);
        // The clock and the callback are in place before the box exists, so nothing it does at
        // creation can see the real date or go unrecorded.
        platform::SetLocalClock(&GridToday);
        lunar::LunarLibraryNotify(rtabi::NotifyHandOverCallback,
                                  reinterpret_cast<std::intptr_t>(&RecordingCallback), 0);
        g_events.clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, "date box test", wxPoint(0, 0), wxSize(400, 300));
        m_frame->Show();
        m_box = new DropDownDateBox();
        g_box = m_box;
        m_box->SetText(platform::Utf8ToGbk("选择日期"));  // before the window: stored only
        ASSERT_TRUE(m_box->Create(m_frame, wxID_ANY, wxPoint(20, 30), wxSize(160, 22), kWindowId, kUnitId));
    }
    void TearDown() override
    {
        // Cleared first, because the callback stays installed while the windows go. Destroy only
        // queues a frame for deletion; the idle pass below deletes it and its children, and only
        // then are the callback and the clock taken away.
        g_box = nullptr;
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        lunar::LunarLibraryNotify(rtabi::NotifyHandOverCallback, 0, 0);
        platform::SetLocalClock({});
    }

    // The darkest pixel of the box's text area as painted onto a bitmap.
    std::uint8_t DarkestTextPixel()
    {
        const wxSize size = m_box->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        m_box->PaintBox(dc);
        // The bitmap has to leave the DC before its pixels are converted.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        std::uint8_t darkest = 255;
        for (int y = 0; y < size.y; ++y) {
            // The strip under the drop button is left out, so its arrow cannot pass for text.
            // Taking the lowest of the three channels matches how the disabled-box test reduces
            // its theme colours to one number.
            for (int x = 0; x < size.x - m_box->m_buttonWidth; ++x) {
                darkest = std::min({darkest, image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
            }
        }
        return darkest;
    }

    wxFrame* m_frame = nullptr;
    DropDownDateBox* m_box = nullptr;
};

TEST_F(DropDownDateBoxTest, TextSetBeforeTheWindowIsShownByIt)
{
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "选择日期");
    m_box->SetText("2024");
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "2024");
    ASSERT_NE(m_box->m_dropButton, nullptr);
    EXPECT_EQ(m_box->m_dropButton->GetRect(), wxRect(m_box->GetClientSize().x - m_box->m_buttonWidth, 0,
                                                     m_box->m_buttonWidth, m_box->GetClientSize().y));
}

TEST_F(DropDownDateBoxTest, ButtonFollowsTheBoxSize)
{
    m_box->SetSize(220, 26);
    // Read after the resize, because the button is placed in client coordinates and a border makes
    // the client area smaller than 220 x 26.
    const wxSize client = m_box->GetClientSize();
    EXPECT_EQ(m_box->m_dropButton->GetRect(),
              wxRect(client.x - m_box->m_buttonWidth, 0, m_box->m_buttonWidth, client.y));
}

// The focus given to the box goes on to its drop button.
TEST_F(DropDownDateBoxTest, FocusGoesToTheDropButton)
{
    wxFocusEvent event(wxEVT_SET_FOCUS, m_box->GetId());
    event.SetEventObject(m_box);
    m_box->GetEventHandler()->ProcessEvent(event);
    // Lets the toolkit carry out the focus change before the focus is asked for.
    wxTheApp->Yield(true);
    EXPECT_EQ(wxWindow::FindFocus(), m_box->m_dropButton);
}

TEST_F(DropDownDateBoxTest, ClickInThePopupReportsClosesAndKeepsTheDate)
{
    m_box->OpenPopup();
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    // The holder outlives the close by a moment and is then deleted, so a weak reference is used:
    // it turns null by itself where a plain pointer would dangle.
    wxWeakRef<wxFrame> holder(popup->PopupHolder());
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->IsShown());

    const auto centre = lunar::test_support::CellCentre(popup->Grid(), 2024, 2, 20);
    ASSERT_TRUE(centre.has_value());
    popup->Grid().LeftButtonUp(centre->x, centre->y);
    wxTheApp->ProcessPendingEvents();

    // Event 4 is the date change, 0 the click and 3 the closing. The new text is set between the
    // first two, so a handler of event 4 still reads the old text and a handler of event 0 reads
    // the new one.
    ASSERT_EQ(EventIndices(), (std::vector<std::int32_t>{4, 0, 3}));
    EXPECT_EQ(g_events[0].boxText, "选择日期");  // event 4 comes before the text
    EXPECT_EQ(g_events[1].boxText, "甲辰年(龙)正月十一 2024-2-20");
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "甲辰年(龙)正月十一 2024-2-20");
    EXPECT_EQ(m_box->Popup(), nullptr);
    EXPECT_FALSE(holder->IsShown());
    // Closing hides the holder at once, but its deletion waits for idle time.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(holder) << "the pop-up window is gone";

    // The next pop-up opens on the date chosen last.
    m_box->OpenPopup();
    ASSERT_NE(m_box->Popup(), nullptr);
    EXPECT_EQ(m_box->Popup()->Grid().CurrentGregorianDate().day, 20);
}

// The pop-up opens against the box as it is drawn, border included: below it or, near the bottom
// of the screen, above it; left edges aligned or, near the right edge, right edges aligned.
TEST_F(DropDownDateBoxTest, PopupPlacementsMeetTheDrawnBox)
{
    // The pop-up is 365 x 262. From a box at screen.x - 170 it would reach screen.x + 195 with
    // left edges aligned, so it must align right; 40 pixels above the bottom it has no room below.
    // The right-hand boxes end 10 pixels from the edge, which leaves DrawnRect its margin of 6.
    const wxSize screen = wxGetDisplaySize();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "whole screen", wxPoint(0, 0), screen);
    frame->Show();
    struct Case {
        const char* what;
        wxPoint boxPosition;  // in the frame, which covers the screen
        bool above;
        bool rightAligned;
    };
    const Case cases[] = {
        {"below, left edges", {20, 60}, false, false},
        {"below, right edges", {screen.x - 170, 60}, false, true},
        {"above, left edges", {20, screen.y - 40}, true, false},
        {"above, right edges", {screen.x - 170, screen.y - 40}, true, true},
    };
    std::vector<DropDownDateBox*> boxes;
    for (const Case& c : cases) {
        auto* box = new DropDownDateBox();
        box->SetText("2024-2-10");
        ASSERT_TRUE(box->Create(frame, wxID_ANY, c.boxPosition, wxSize(160, 22), kWindowId, kUnitId));
        boxes.push_back(box);
    }
    PumpFor(300);
    // Every box as drawn, before any pop-up covers the screen.
    std::vector<wxRect> drawn;
    for (DropDownDateBox* box : boxes) {
        drawn.push_back(DrawnRect(*box));
        // Shows that the measurement caught the whole box and nothing else, before the pop-up
        // positions are compared with it.
        ASSERT_EQ(drawn.back().GetSize(), box->GetSize());
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        boxes[i]->OpenPopup();
        ASSERT_NE(boxes[i]->Popup(), nullptr);
        PumpFor(100);
        const wxRect popup = boxes[i]->Popup()->PopupHolder()->GetScreenRect();
        EXPECT_EQ(popup.GetSize(), wxSize(365, 262));
        if (c.above) {
            // GetBottom is the last row inside a rectangle, so touching edges differ by one: a box
            // with top 60 and height 22 has bottom 81, and a pop-up below it starts at 82.
            EXPECT_EQ(popup.GetBottom() + 1, drawn[i].GetTop());
        } else {
            EXPECT_EQ(popup.GetTop(), drawn[i].GetBottom() + 1);
        }
        if (c.rightAligned) {
            EXPECT_EQ(popup.GetRight(), drawn[i].GetRight());
        } else {
            EXPECT_EQ(popup.GetLeft(), drawn[i].GetLeft());
        }
        // Each pop-up is closed before the next opens, so that two are not on the screen together.
        boxes[i]->Popup()->ClosePopup(lunar::DateOnClose::Keep);
    }
    frame->Destroy();
}

// The drop button toggles: a press opens the pop-up, the next one closes it as a click outside
// does, putting the opening date back.
TEST_F(DropDownDateBoxTest, DropButtonOpensAndClosesThePopup)
{
    m_frame->Raise();
    PumpFor(100);
    wxUIActionSimulator input;
    const wxPoint button = m_box->m_dropButton->GetScreenRect().GetPosition() + wxPoint(8, 10);
    input.MouseMove(button);
    PumpFor(50);
    input.MouseClick();
    PumpFor(300);
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    // Moves the grid silently, so that the restored date can be told from the current one and the
    // closing event stays the only one heard.
    popup->Grid().SetDate(2024, 9, 1, lunar::Notify::No);  // as a selector pick would

    input.MouseMove(button);
    PumpFor(50);
    input.MouseClick();
    PumpFor(300);
    // The press that closes the pop-up lands on the button that opens it. Had the same press also
    // reopened it, Popup() would not be null here.
    EXPECT_EQ(m_box->Popup(), nullptr);
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{3});
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "甲辰年(龙)正月初一 2024-2-10");

    input.MouseClick();  // and the next press opens it again
    PumpFor(300);
    EXPECT_NE(m_box->Popup(), nullptr);
}

TEST_F(DropDownDateBoxTest, EscapeRestoresTheOpeningDate)
{
    m_box->OpenPopup();
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    popup->Grid().SetDate(2024, 9, 1, lunar::Notify::No);  // as a selector pick would
    EXPECT_TRUE(popup->HandleChar(0x1B));
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{3});
    // The box began with "选择日期", so a cancelled choice still writes a date text: that of the day
    // the pop-up opened on.
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "甲辰年(龙)正月初一 2024-2-10");
    EXPECT_EQ(m_box->Popup(), nullptr);
}

TEST_F(DropDownDateBoxTest, HoverAndRightClickInThePopup)
{
    m_box->OpenPopup();
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    const auto centre = lunar::test_support::CellCentre(popup->Grid(), 2024, 2, 25);
    ASSERT_TRUE(centre.has_value());
    popup->Grid().MouseMove(centre->x, centre->y);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].index, 1);
    // The arguments are lunar year, month, day and leap flag. 2024-2-25 is 15 days after the new
    // year on 2-10, hence day 16 of month 1. The event is there without pending events being
    // processed.
    EXPECT_EQ(g_events[0].arguments, (std::vector<std::int32_t>{2024, 1, 16, 0}));

    popup->Grid().RightButtonUp(centre->x, centre->y);  // raises nothing
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(g_events.size(), 1u);
    EXPECT_NE(m_box->Popup(), nullptr);
}

TEST_F(DropDownDateBoxTest, NotificationsWithoutAPopupOnlyRaiseTheirEvents)
{
    m_box->OnCalendarNotify(lunar::kCalendarDateChanged, 0);
    m_box->OnCalendarNotify(lunar::kCalendarClicked, 0);
    // With no pop-up there is no grid to take a date from, so the text stays, and the right click
    // adds no event to the 4 and 0 of the two calls before it.
    m_box->OnCalendarNotify(lunar::kCalendarRightClicked, 45332);
    EXPECT_EQ(EventIndices(), (std::vector<std::int32_t>{4, 0}));
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "选择日期");
}

TEST_F(DropDownDateBoxTest, DisabledBoxPaintsGreyTextAndDisablesItsButton)
{
    m_box->SetText("2024-2-10");
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const std::uint8_t textDarkness = std::min({text.Red(), text.Green(), text.Blue()});
    const std::uint8_t greyDarkness = std::min({grey.Red(), grey.Green(), grey.Blue()});
    // A larger value means a lighter colour. The checks allow 20 on each side for smoothed glyph
    // edges, so the colours must be over 40 apart: with 0 and 100, normal text must reach 20 or
    // less and grey text must stay at 80 or more.
    ASSERT_LT(textDarkness + 40, greyDarkness) << "theme colours too close to tell apart";

    EXPECT_LE(DarkestTextPixel(), textDarkness + 20);
    m_box->Disable();
    EXPECT_FALSE(m_box->m_dropButton->IsEnabled());
    EXPECT_GE(DarkestTextPixel(), greyDarkness - 20);
    m_box->Enable();
    EXPECT_TRUE(m_box->m_dropButton->IsEnabled());
    EXPECT_LE(DarkestTextPixel(), textDarkness + 20);
}

// A pick in the pop-up's own year list, made with the pointer and keys as a user makes it: the
// list's drop-down menu takes the focus from the pop-up, which stays open, and the grid moves.
TEST_F(DropDownDateBoxTest, PopupSelectorListIsUsableWithThePopupOpen)
{
    m_frame->Raise();
    PumpFor(100);
    m_box->OpenPopup();
    PumpFor(200);
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    wxChoice* years = popup->YearList();
    ASSERT_NE(years, nullptr);
    wxUIActionSimulator input;
    input.MouseMove(years->GetScreenRect().GetPosition() + wxPoint(20, 8));
    PumpFor(50);
    input.MouseClick();
    PumpFor(400);
    ASSERT_NE(m_box->Popup(), nullptr) << "the list's menu closed the pop-up";
    EXPECT_TRUE(g_events.empty());
    input.Char(WXK_DOWN);
    PumpFor(100);
    input.Char(WXK_RETURN);
    PumpFor(400);
    ASSERT_NE(m_box->Popup(), nullptr);
    // A pick moves the grid without raising an event, which is why other tests imitate one with
    // Notify::No.
    EXPECT_TRUE(g_events.empty());
    // Which item the menu's highlight starts on is the toolkit's; the grid follows the pick.
    ASSERT_NE(years->GetSelection(), 2024 - 1902);
    // The list starts at 1902, so index 122 is 2024. The check before this one makes sure the keys
    // really picked another year.
    EXPECT_EQ(popup->Grid().CurrentLunarDate().year, 1902 + years->GetSelection());

    // Esc still closes the pop-up and puts the opening date back.
    input.Char(WXK_ESCAPE);
    PumpFor(200);
    EXPECT_EQ(m_box->Popup(), nullptr);
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{3});
    EXPECT_EQ(m_box->GetLabel().utf8_string(), "甲辰年(龙)正月初一 2024-2-10");
}

// The focus going on from an open list menu to another window closes the pop-up once the menu is
// gone.
TEST_F(DropDownDateBoxTest, FocusLeavingThroughAListMenuClosesThePopup)
{
    m_frame->Raise();
    PumpFor(100);
    m_box->OpenPopup();
    PumpFor(200);
    lunar::CalendarHostDialog* popup = m_box->Popup();
    ASSERT_NE(popup, nullptr);
    wxChoice* months = popup->MonthList();
    ASSERT_NE(months, nullptr);
    wxUIActionSimulator input;
    input.MouseMove(months->GetScreenRect().GetPosition() + wxPoint(20, 8));
    PumpFor(50);
    input.MouseClick();
    PumpFor(400);
    ASSERT_NE(m_box->Popup(), nullptr);
    // Closing the menu through GTK and then presenting the main frame moves the focus with no
    // click outside the pop-up, so only the focus change can close it.
    gtk_combo_box_popdown(GTK_COMBO_BOX(months->GetHandle()));
    gtk_window_present(GTK_WINDOW(m_frame->GetHandle()));
    PumpFor(400);
    EXPECT_EQ(m_box->Popup(), nullptr);
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{3});
}

TEST_F(DropDownDateBoxTest, BoxGoneWithItsPopupOpen)
{
    m_box->OpenPopup();
    ASSERT_NE(m_box->Popup(), nullptr);
    wxWeakRef<wxFrame> holder(m_box->Popup()->PopupHolder());
    // The callback must not read the box once its destruction begins. Going away with the pop-up
    // open raises no closing event, but the holder has to go as well, and the idle pass lets a
    // queued deletion finish.
    g_box = nullptr;
    m_box->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(holder);
}

}  // namespace
