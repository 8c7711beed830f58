/*
 * Exercises the month calendar unit as its host would: operations are fetched by request number
 * from MonthCalendarUnitInterface and then called to create a unit, read and write its properties
 * by index and take its stored data. What the unit reports goes through RecordingCallback into
 * g_heard. Date changes and left clicks are posted, so they arrive only once pending events are
 * processed, whereas hover and right-click events arrive during the call. The clock is fixed, and
 * s_now must be set before creation to choose a unit's starting day. Two tests at the end check
 * the static library records and need no window.
 */
#include "lunar/unit/month_calendar_unit.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "lunar/unit/month_calendar_library.h"
#include "lunar/unit/runtime_notify.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"
#include "tests/lunar/unit/grid_cells.h"
#include "tests/support/event_pump.h"

namespace {

using lunar::LunarDate;
using lunar::MonthCalendarUnit;

// Given to the unit at creation and expected back in its event records and in the report of its
// destruction.
constexpr rtabi::WindowId kWindowId = 0x52010001;
constexpr rtabi::UnitId kUnitId = 0x16010009;

// The unit hands out GBK text while the literals here are UTF-8, so texts are converted before
// they are compared.
std::string Utf8(std::string_view gbk)
{
    return platform::GbkToUtf8(gbk);
}

// Lets the toolkit lay out and draw for about `ms` milliseconds.
using testsupport::PumpFor;

// value() throws for an impossible date, so a mistyped date stops the test and cannot turn into a
// wrong expectation.
platform::DATE Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return platform::MakeDate(year, month, day, hour, minute, second).value();
}

// What the runtime's end of the channel heard.
struct Heard {
    std::int32_t code;
    rtabi::EventNotifyRecord record;  // NotifyEvent only
    // For an event p1 is the address of the record, of use only during the call. For a destroyed
    // unit p1 and p2 are the window id and the unit id.
    std::intptr_t p1;
    std::intptr_t p2;
};
std::vector<Heard> g_heard;

std::int32_t RecordingCallback(std::int32_t code, std::intptr_t p1, std::intptr_t p2)
{
    Heard heard{code, {}, p1, p2};
    if (code == rtabi::NotifyEvent) {
        // The record is copied while the call lasts; the tests look at the copy and do not follow
        // p1 again.
        std::memcpy(&heard.record, reinterpret_cast<const void*>(p1), sizeof heard.record);
    }
    g_heard.push_back(heard);
    return 0;
}

// Skips reports that are not events, such as a destroyed unit, so the result compares directly
// with a list of event numbers in the order they arrived.
std::vector<std::int32_t> EventIndices()
{
    std::vector<std::int32_t> indices;
    for (const Heard& heard : g_heard) {
        if (heard.code == rtabi::NotifyEvent) {
            indices.push_back(heard.record.eventIndex);
        }
    }
    return indices;
}

// The test carries on after the failure is recorded, so one run can show several assertions.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& cond,
                  const wxString& message)
{
    ADD_FAILURE() << "wx assertion " << cond << " in " << function << " (" << file << ":" << line
                  << "): " << message;
}

// The interface returns an untyped address, so nothing checks that Operation fits the request
// number: a wrong pairing would call through the wrong signature. Unknown requests give null,
// which must not be called.
template <typename Operation>
Operation RequestOf(std::int32_t request)
{
    return reinterpret_cast<Operation>(lunar::MonthCalendarUnitInterface(request));
}

class MonthCalendarUnitTest : public ::testing::Test {
protected:
    // Shared by the class so that the clock's lambda can read it without a capture. SetUp sets it
    // again for each test, so a changed date does not leak into the next one.
    static inline platform::DATE s_now = 0;

    void SetUp() override
    {
        wxSetAssertHandler(&FailOnAssert);
        platform::SetLocalClock([] { return s_now; });
        s_now = Date(2024, 2, 10, 9, 30, 5);
        // Installed before a test creates a unit, so reports made during creation are recorded
        // too.
        lunar::LunarLibraryNotify(rtabi::NotifyHandOverCallback,
                                  reinterpret_cast<std::intptr_t>(&RecordingCallback), 0);
        g_heard.clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, "unit test", wxPoint(0, 0), wxSize(600, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        // The units are children of the frame and go with it. The callback stays until the idle
        // pass has deleted them, since they report their destruction through it.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        lunar::LunarLibraryNotify(rtabi::NotifyHandOverCallback, 0, 0);
        platform::SetLocalClock({});
    }

    // Request 1 as the runtime makes it for a template unit at (10, 20), 100 x 100.
    MonthCalendarUnit* Create(const std::vector<std::uint8_t>& stored = {})
    {
        // Empty data is passed as a null pointer with length 0, which creates a unit with default
        // settings dated by the clock. A refused creation gives null, and the cast passes null on.
        auto create = RequestOf<rtabi::CreateUnitOperation>(rtabi::kRequestCreateUnit);
        wxWindow* unit =
            create(stored.empty() ? nullptr : stored.data(), static_cast<std::int32_t>(stored.size()), 0,
                   m_frame, 9, 0, 10, 20, 100, 100, kWindowId, kUnitId, 0, 0);
        return dynamic_cast<MonthCalendarUnit*>(unit);
    }

    // Creates the unit and lets its first posted date change arrive.
    MonthCalendarUnit* CreateSettled(const std::vector<std::uint8_t>& stored = {})
    {
        MonthCalendarUnit* unit = Create(stored);
        // Creation posts a date change. Delivering it sets the date text, and clearing g_heard
        // then leaves the test with only the events it causes itself.
        wxTheApp->ProcessPendingEvents();
        g_heard.clear();
        return unit;
    }

    static rtabi::PropertyValueCell Read(MonthCalendarUnit* unit, int index)
    {
        rtabi::PropertyValueCell cell{};
        // Cleared beforehand, so a read that succeeds without storing a value shows up as 0, as
        // the placeholder properties do.
        cell.bits = 0;
        EXPECT_EQ(RequestOf<rtabi::ReadPropertyOperation>(rtabi::kRequestReadProperty)(unit, index, &cell),
                  1);
        return cell;
    }
    static std::int32_t ReadInt(MonthCalendarUnit* unit, int index)
    {
        return static_cast<std::int32_t>(Read(unit, index).words.low);
    }
    static std::string ReadText(MonthCalendarUnit* unit, int index)
    {
        const char* text = Read(unit, index).text;
        // Marks a null pointer apart from an empty text, which some properties return properly.
        return text != nullptr ? Utf8(text) : "<null>";
    }

    static void Write(MonthCalendarUnit* unit, int index, rtabi::PropertyValueCell cell)
    {
        // Starts at a value no test expects, so the 0 checked below must have been written by the
        // operation.
        std::int32_t out = 99;
        EXPECT_EQ(
            RequestOf<rtabi::WritePropertyOperation>(rtabi::kRequestWriteProperty)(unit, index, &cell, &out),
            0);
        EXPECT_EQ(out, 0);
    }
    static void WriteInt(MonthCalendarUnit* unit, int index, std::int32_t value)
    {
        rtabi::PropertyValueCell cell{};
        cell.bits = 0;
        // A whole number travels in the low half of the cell, and the high half stays 0 from the
        // line above.
        cell.words.low = static_cast<std::uint32_t>(value);
        Write(unit, index, cell);
    }
    static void WriteDate(MonthCalendarUnit* unit, platform::DATE date)
    {
        rtabi::PropertyValueCell cell{};
        cell.date = date;
        Write(unit, 0, cell);
    }
    static void WriteText(MonthCalendarUnit* unit, int index, const char* text)
    {
        rtabi::PropertyValueCell cell{};
        cell.bits = 0;
        cell.text = text;
        Write(unit, index, cell);
    }

    // The date field of the record that request 5 hands out.
    static platform::DATE StoredDate(MonthCalendarUnit* unit)
    {
        platform::GlobalMemoryHandle block =
            RequestOf<rtabi::StoredDataOperation>(rtabi::kRequestStoredData)(unit);
        EXPECT_NE(block, nullptr);
        // The failure is already recorded; returning early avoids locking a null block, and -1
        // matches no date the tests expect.
        if (block == nullptr) {
            return -1;
        }
        double date = 0;
        // The date starts 4 bytes into the record, which is not a multiple of 8, so it is copied
        // out as bytes and not read through a double pointer. The block belongs to the caller,
        // which unlocks and frees it.
        std::memcpy(&date, platform::LockGlobalMemory(block) + 4, sizeof date);
        platform::UnlockGlobalMemory(block);
        platform::FreeGlobalMemory(block);
        return date;
    }

    static void ExpectGregorian(MonthCalendarUnit* unit, int year, int month, int day)
    {
        // Asks the grid itself, so a wrong property read cannot hide a wrong date.
        const LunarDate& g = unit->m_dialog.Grid().CurrentGregorianDate();
        EXPECT_EQ(g.year, year);
        EXPECT_EQ(g.month, month);
        EXPECT_EQ(g.day, day);
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(MonthCalendarUnitTest, UnitOnTheLunarNewYearReadsEveryProperty)
{
    MonthCalendarUnit* unit = Create();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(ReadText(unit, 18), "");  // until the posted date change is handled
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{2});

    // Property 0 gives the shown day at its last second although the unit was created at 09:30:05.
    // The time of day survives only in the stored data.
    EXPECT_DOUBLE_EQ(Read(unit, 0).date, Date(2024, 2, 10, 23, 59, 59));
    // Properties 1 to 4 are lunar year, month, day and leap flag, 5 the grid mode and 11 the
    // weekday, with Saturday as 6. 12 and 13 are the lengths of the lunar month and year in days,
    // and 21 tells whether the selector bar shows.
    const struct {
        int index;
        std::int32_t value;
    } numbers[] = {{1, 2024}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {11, 6}, {12, 29}, {13, 354}, {21, 1}};
    for (const auto& row : numbers) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ReadInt(unit, row.index), row.value);
    }
    const struct {
        int index;
        const char* text;
    } texts[] = {{6, "甲辰"},
                 {7, "正月"},
                 {8, "初一"},
                 {9, "龙"},
                 {10, ""},
                 {17, ""},
                 {18, "甲辰年(龙)正月初一 2024-2-10"}};
    for (const auto& row : texts) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(ReadText(unit, row.index), row.text);
    }
    EXPECT_EQ(unit->GetLabel().utf8_string(), "甲辰年(龙)正月初一 2024-2-10");
    // A new unit marks the day it starts on.
    EXPECT_TRUE(unit->m_dialog.Grid().MarkedDate().Equals(unit->m_dialog.Grid().CurrentGregorianDate()));
}

// 2024-02-04 is 立春 and still lunar 2023: the cycle-year texts follow the solar term (taken at
// the day's last second), the lunar numbers follow the lunar year.
TEST_F(MonthCalendarUnitTest, UnitOnTheBeginningOfSpring)
{
    // Has to come before the creation, which takes the starting day from the clock.
    s_now = Date(2024, 2, 4, 8, 0, 0);
    MonthCalendarUnit* unit = CreateSettled();
    EXPECT_EQ(ReadText(unit, 10), "立春");
    EXPECT_EQ(ReadText(unit, 6), "甲辰");
    EXPECT_EQ(ReadText(unit, 9), "龙");
    EXPECT_EQ(ReadText(unit, 7), "腊月");
    EXPECT_EQ(ReadText(unit, 8), "廿五");
    // The lunar new year is six days later, on 2024-2-10, so the year number is still 2023 while
    // the cycle name has already moved on to 甲辰.
    EXPECT_EQ(ReadInt(unit, 1), 2023);
    EXPECT_EQ(ReadInt(unit, 11), 7);  // Sunday
    // The next day has no term: the text read before is replaced by the empty one.
    WriteDate(unit, Date(2024, 2, 5));
    // No pending events are processed in between: this text is worked out at the read, unlike
    // property 18, which waits for the posted date change.
    EXPECT_EQ(ReadText(unit, 10), "");
}

TEST_F(MonthCalendarUnitTest, TextReadsKeepTheirTextUntilTheNextReadOfTheSameProperty)
{
    MonthCalendarUnit* unit = CreateSettled();
    const char* monthName = Read(unit, 7).text;
    const char* dayName = Read(unit, 8).text;
    // Compares addresses, not characters: the pointer leads into a string the unit owns, so the
    // reader must not free it. Each of the two properties keeps its own string, so reading the day
    // name leaves the month name usable.
    EXPECT_EQ(monthName, unit->m_data.m_monthNameText.c_str());
    EXPECT_EQ(Utf8(monthName), "正月");
    EXPECT_EQ(Utf8(dayName), "初一");  // still valid after another property's read
}

TEST_F(MonthCalendarUnitTest, UnitInALeapMonthAndItsHoverEvent)
{
    s_now = Date(2023, 3, 22, 18, 0, 0);
    MonthCalendarUnit* unit = CreateSettled();
    EXPECT_EQ(ReadText(unit, 7), "闰二月");
    EXPECT_EQ(ReadText(unit, 8), "初一");
    EXPECT_EQ(ReadInt(unit, 4), 1);
    EXPECT_EQ(ReadInt(unit, 12), 29);
    // A leap month gives lunar 2023 thirteen months, hence 384 days against the 354 of 2024.
    EXPECT_EQ(ReadInt(unit, 13), 384);

    lunar::MonthGrid& grid = unit->m_dialog.Grid();
    const auto centre = lunar::test_support::CellCentre(grid, 2023, 3, 22);
    ASSERT_TRUE(centre.has_value());
    grid.MouseMove(centre->x, centre->y);
    ASSERT_EQ(g_heard.size(), 1u);
    const rtabi::EventNotifyRecord& record = g_heard[0].record;
    EXPECT_EQ(record.windowId, kWindowId);
    EXPECT_EQ(record.unitId, kUnitId);
    EXPECT_EQ(record.eventIndex, 1);
    // Must hold before the four arguments are read below.
    ASSERT_EQ(record.argumentCount, 4);
    EXPECT_EQ((std::vector<std::int32_t>(record.arguments, record.arguments + 4)),
              (std::vector<std::int32_t>{2023, 2, 1, 1}));
    EXPECT_EQ(record.hasResult, 0);
    EXPECT_EQ(record.result, 0);
}

TEST_F(MonthCalendarUnitTest, DateWritesOutsideTheGridsSpan)
{
    MonthCalendarUnit* unit = CreateSettled();
    const platform::DATE created = StoredDate(unit);
    // The stored date keeps the time of creation down to the second, which shows below whether a
    // refused write touched it.
    EXPECT_DOUBLE_EQ(created, Date(2024, 2, 10, 9, 30, 5));

    WriteDate(unit, Date(1900, 6, 1));  // outside the writable years: nothing at all
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(unit, 2024, 2, 10);
    EXPECT_DOUBLE_EQ(StoredDate(unit), created);

    WriteDate(unit, Date(2049, 3, 1));  // the grid refuses it, the stored date takes it
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(unit, 2024, 2, 10);
    // The grid ends before 2049: its year list holds 146 years from 1902, so the last is 2047.
    // Property 1 follows the grid and not the stored date, and the two now differ.
    EXPECT_EQ(ReadInt(unit, 1), 2024);
    EXPECT_DOUBLE_EQ(StoredDate(unit), Date(2049, 3, 1));
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(MonthCalendarUnitTest, WritingTheShownDateAgainRaisesTheDateChange)
{
    MonthCalendarUnit* unit = CreateSettled();
    // Same day, other hour: the grid has nowhere to move, yet the date change is still raised and
    // the stored date takes the new hour.
    WriteDate(unit, Date(2024, 2, 10, 12, 0, 0));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{2});
    EXPECT_DOUBLE_EQ(Read(unit, 0).date, Date(2024, 2, 10, 23, 59, 59));
    EXPECT_DOUBLE_EQ(StoredDate(unit), Date(2024, 2, 10, 12, 0, 0));

    WriteDate(unit, Date(2024, 6, 1, 8, 0, 0));
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(unit, 2024, 6, 1);
    EXPECT_EQ(ReadText(unit, 18), "甲辰年(龙)四月廿五 2024-6-1");
    // The date change brought the selectors to the new month (lunar 2024 has no leap month).
    EXPECT_EQ(unit->m_dialog.YearList()->GetSelection(), 2024 - 1902);
    // The list is counted from 0, so lunar month 4 is index 3 in a year without a leap month.
    EXPECT_EQ(unit->m_dialog.MonthList()->GetSelection(), 3);
}

TEST_F(MonthCalendarUnitTest, LunarWrites)
{
    MonthCalendarUnit* unit = CreateSettled();  // lunar 2024-01-01, a 29-day month
    WriteInt(unit, 3, 30);                      // no such day: the date stays, no event
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(unit, 2024, 2, 10);
    EXPECT_TRUE(g_heard.empty());
    // Even the refused day changes the stored data: the time 09:30:05 is lost, because a lunar
    // write stores the day the grid shows, at midnight.
    EXPECT_DOUBLE_EQ(StoredDate(unit), Date(2024, 2, 10));  // the shown date at 00:00

    WriteInt(unit, 4, 1);  // month 1 of 2024 is no leap month: the flag is dropped
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(EventIndices(), std::vector<std::int32_t>{2});
    EXPECT_EQ(ReadInt(unit, 4), 0);
    ExpectGregorian(unit, 2024, 2, 10);

    g_heard.clear();
    // Each write moves the date by itself: to 2023-1-22, then to 2023-2-20, then to 2023-3-22. The
    // leap flag must come last, because it is dropped unless the year and month already set have a
    // leap month.
    WriteInt(unit, 1, 2023);
    WriteInt(unit, 2, 2);
    WriteInt(unit, 4, 1);  // 闰二月初一 of 2023
    wxTheApp->ProcessPendingEvents();
    ExpectGregorian(unit, 2023, 3, 22);
    EXPECT_EQ(ReadText(unit, 7), "闰二月");
    EXPECT_DOUBLE_EQ(StoredDate(unit), Date(2023, 3, 22));
    // One event for each write. They are posted separately and not merged, although they are
    // delivered together.
    EXPECT_EQ(EventIndices(), (std::vector<std::int32_t>{2, 2, 2}));
}

// The selector lists are made and take their items when they come into sight: a unit out of
// sight makes none, and shows the same lists as a unit in sight once they are asked for.
TEST_F(MonthCalendarUnitTest, SelectorListsAreFilledWhenTheyAreSeen)
{
    MonthCalendarUnit* seen = CreateSettled();  // at (10, 20) in the 600-pixel frame
    auto create = RequestOf<rtabi::CreateUnitOperation>(rtabi::kRequestCreateUnit);
    // Placed at x = 700, past the right edge of the 600-pixel frame, and with its own window id
    // and unit id beside the first unit.
    auto* unseen = dynamic_cast<MonthCalendarUnit*>(
        create(nullptr, 0, 0, m_frame, 10, 0, 700, 20, 100, 100, kWindowId, kUnitId + 1, 0, 0));
    ASSERT_NE(unseen, nullptr);
    PumpFor(300);

    struct Lists {
        unsigned years;
        int year;
        std::string yearText;
        unsigned months;
        int month;
    };
    const auto held = [](const MonthCalendarUnit& unit) {
        // YearListAsIs and MonthListAsIs return what exists, possibly null, while YearList makes
        // the lists. Looking through the latter would spoil the check, so held() may only be used
        // on a unit whose lists exist.
        const wxChoice& years = *unit.m_dialog.YearListAsIs();
        const wxChoice& months = *unit.m_dialog.MonthListAsIs();
        // The text is asked for only with a selection, since an index of -1 has none.
        return Lists{years.GetCount(), years.GetSelection(),
                     years.GetSelection() >= 0 ? years.GetStringSelection().utf8_string() : "",
                     months.GetCount(), months.GetSelection()};
    };
    const auto expectLists = [&](const MonthCalendarUnit& unit, const Lists& expected) {
        const Lists lists = held(unit);
        EXPECT_EQ(lists.years, expected.years);
        EXPECT_EQ(lists.year, expected.year);
        EXPECT_EQ(lists.yearText, expected.yearText);
        EXPECT_EQ(lists.months, expected.months);
        EXPECT_EQ(lists.month, expected.month);
    };
    // 146 years with 2024 at index 122, and 12 months with the first one selected.
    const Lists lunar2024{146, 2024 - 1902, "甲辰(龙)-2024", 12, 0};
    expectLists(*seen, lunar2024);
    // These checks must stay ahead of the YearList() call, which creates both lists.
    EXPECT_EQ(unseen->m_dialog.YearListAsIs(), nullptr);
    EXPECT_EQ(unseen->m_dialog.MonthListAsIs(), nullptr);
    ASSERT_NE(unseen->m_dialog.YearList(), nullptr);
    expectLists(*unseen, lunar2024);

    WriteInt(seen, 5, 1);
    PumpFor(300);
    // The Gregorian list names its years differently, and the selected month becomes index 1,
    // February, because the date is 2024-2-10.
    expectLists(*seen, Lists{146, 2024 - 1902, "公历 2024 年", 12, 1});
}

TEST_F(MonthCalendarUnitTest, GridModeWrites)
{
    MonthCalendarUnit* unit = CreateSettled();
    WriteInt(unit, 5, 1);
    EXPECT_TRUE(unit->m_dialog.Grid().IsGregorianMode());
    EXPECT_TRUE(unit->m_dialog.IsGregorianSelector());
    // Asking for the year list makes both lists, so the month list can be counted on the next
    // line.
    ASSERT_NE(unit->m_dialog.YearList(), nullptr);
    EXPECT_EQ(unit->m_dialog.MonthList()->GetCount(), 12u);

    WriteInt(unit, 5, 7);  // any value but 1 is the lunar grid, read back as written
    EXPECT_FALSE(unit->m_dialog.Grid().IsGregorianMode());
    EXPECT_FALSE(unit->m_dialog.IsGregorianSelector());
    // The raw number is kept and only the comparison with 1 picks the grid, so the value read back
    // need not be 0 or 1.
    EXPECT_EQ(ReadInt(unit, 5), 7);
    EXPECT_EQ(unit->m_data.m_mode, 7);
}

TEST_F(MonthCalendarUnitTest, FormatTextReachesTheHeaderAtOnceAndTheDateTextLater)
{
    MonthCalendarUnit* unit = CreateSettled();
    WriteText(unit, 17, "%Y(%S)-%y");
    // The header is built from the new format when it is asked for. Property 18 is a stored text
    // that only a delivered date change rebuilds, so it keeps the old layout until then.
    EXPECT_EQ(Utf8(unit->m_dialog.CurrentText()), "甲辰(龙)-2024");
    EXPECT_EQ(ReadText(unit, 17), "%Y(%S)-%y");
    EXPECT_EQ(ReadText(unit, 18), "甲辰年(龙)正月初一 2024-2-10");
    // Writing the date already shown is enough, since it raises a date change as well.
    WriteDate(unit, Date(2024, 2, 10));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(ReadText(unit, 18), "甲辰(龙)-2024");
}

TEST_F(MonthCalendarUnitTest, ReadOnlyPlaceholderAndUnknownWritesChangeNothing)
{
    MonthCalendarUnit* unit = CreateSettled();
    // Write() also checks the result, so ignored writes must answer just like accepted ones.
    // Indices 0 to 5, 17 and 21 are missing because those can be written.
    for (int index : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 22, 1000, -1}) {
        SCOPED_TRACE(index);
        WriteInt(unit, index, 3);
    }
    WriteText(unit, 18, "x");
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(g_heard.empty());
    ExpectGregorian(unit, 2024, 2, 10);
    EXPECT_EQ(ReadText(unit, 18), "甲辰年(龙)正月初一 2024-2-10");
    EXPECT_EQ(ReadInt(unit, 11), 6);

    // Such reads still succeed, as Read() checks, but leave a zero cell. Even the index -1 is
    // answered this way.
    for (int index : {14, 15, 16, 19, 20, 22, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Read(unit, index).bits, 0u);
    }
}

TEST_F(MonthCalendarUnitTest, NullUnitIsRefused)
{
    rtabi::PropertyValueCell cell{};
    cell.bits = 0;
    // A refused read returns 0 where a good one returns 1, and it leaves the cell alone.
    EXPECT_EQ(RequestOf<rtabi::ReadPropertyOperation>(6)(nullptr, 7, &cell), 0);
    EXPECT_EQ(cell.bits, 0u);
    // An accepted write returns 0 too, so this shows only that a null unit and a null result
    // pointer are tolerated.
    EXPECT_EQ(RequestOf<rtabi::WritePropertyOperation>(4)(nullptr, 0, &cell, nullptr), 0);
    EXPECT_EQ(RequestOf<rtabi::StoredDataOperation>(5)(nullptr), nullptr);
}

TEST_F(MonthCalendarUnitTest, UnitKeepsTheDialogsSize)
{
    MonthCalendarUnit* unit = CreateSettled();
    EXPECT_EQ(unit->GetPosition(), wxPoint(10, 20));
    // The creation asked for 100 x 100. The position is taken from the request, but the size comes
    // from the dialog inside.
    EXPECT_EQ(unit->GetSize(), wxSize(365, 262));
    EXPECT_EQ(unit->m_dialog.GetSize(), wxSize(365, 262));

    // A size set from outside is overruled at once, because the dialog has one fixed size for each
    // state of the selector bar.
    unit->SetSize(100, 262);  // the common width written
    EXPECT_EQ(unit->GetSize(), wxSize(365, 262));

    WriteInt(unit, 21, 0);
    // Hiding the bar takes away its 30 pixels (262 - 232), and the grid moves up to the top of the
    // dialog.
    EXPECT_EQ(unit->GetSize(), wxSize(365, 232));
    EXPECT_EQ(unit->m_dialog.GetSize(), wxSize(365, 232));
    EXPECT_EQ(unit->m_dialog.Grid().GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(ReadInt(unit, 21), 0);
    WriteInt(unit, 21, 1);
    EXPECT_EQ(unit->GetSize(), wxSize(365, 262));
    EXPECT_EQ(unit->GetPosition(), wxPoint(10, 20));
}

TEST_F(MonthCalendarUnitTest, ClicksInTheGridRaiseTheirEvents)
{
    MonthCalendarUnit* unit = CreateSettled();
    lunar::MonthGrid& grid = unit->m_dialog.Grid();
    const auto centre = lunar::test_support::CellCentre(grid, 2024, 2, 20);
    ASSERT_TRUE(centre.has_value());
    grid.LeftButtonUp(centre->x, centre->y);
    EXPECT_TRUE(g_heard.empty());  // both notifications are posted
    wxTheApp->ProcessPendingEvents();
    // The date change comes before the click, so a click handler already reads the new date.
    EXPECT_EQ(EventIndices(), (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(ReadText(unit, 18), "甲辰年(龙)正月十一 2024-2-20");
    EXPECT_EQ(grid.MarkedDate().day, 20);

    g_heard.clear();
    const auto other = lunar::test_support::CellCentre(grid, 2024, 2, 25);
    ASSERT_TRUE(other.has_value());
    grid.RightButtonUp(other->x, other->y);
    // Unlike the left click, a right click reports at once, before pending events are processed.
    // It passes the lunar date under the pointer, and the unit's own date does not move.
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].record.eventIndex, 3);
    EXPECT_EQ((std::vector<std::int32_t>(g_heard[0].record.arguments, g_heard[0].record.arguments + 4)),
              (std::vector<std::int32_t>{2024, 1, 16, 0}));
    ExpectGregorian(unit, 2024, 2, 20);
}

TEST_F(MonthCalendarUnitTest, DaysWithoutALunarDateRaiseZeros)
{
    MonthCalendarUnit* unit = CreateSettled();
    // The parameter is a day count, and this day lies before 1902, the first year of the list. The
    // event is still raised, with four zeros in place of a lunar date.
    unit->OnCalendarNotify(lunar::kCalendarRightClicked, 400);  // 1901-02-03
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].record.argumentCount, 4);
    EXPECT_EQ((std::vector<std::int32_t>(g_heard[0].record.arguments, g_heard[0].record.arguments + 4)),
              (std::vector<std::int32_t>{0, 0, 0, 0}));
    unit->OnCalendarNotify(9, 0);  // not a grid code
    EXPECT_EQ(g_heard.size(), 1u);
}

TEST_F(MonthCalendarUnitTest, StoredDataDecidesTheCreation)
{
    // Version 2, 2024-06-01 12:00, Gregorian grid, text "%y", bar hidden.
    lunar::CalendarUnitData data;
    // Defaults first, then the changes, so a field not named here still holds a usable value.
    data.SetDefaults();
    data.m_date = Date(2024, 6, 1, 12, 0, 0);
    data.m_mode = 1;
    data.m_formatText = "%y";
    data.m_showSelectorBar = 0;
    unsigned length = 0;
    platform::GlobalMemoryHandle block = data.SaveToGlobalMemory(&length);
    ASSERT_NE(block, nullptr);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(platform::LockGlobalMemory(block));
    // Copied out while the block is locked, because the address is not to be used after the
    // unlock.
    std::vector<std::uint8_t> record(bytes, bytes + length);
    platform::UnlockGlobalMemory(block);
    platform::FreeGlobalMemory(block);

    MonthCalendarUnit* unit = CreateSettled(record);
    ASSERT_NE(unit, nullptr);
    ExpectGregorian(unit, 2024, 6, 1);
    EXPECT_TRUE(unit->m_dialog.Grid().IsGregorianMode());
    EXPECT_EQ(unit->GetSize(), wxSize(365, 232));
    // The text comes from the stored format "%y", which yields just the year number.
    EXPECT_EQ(ReadText(unit, 18), "2024");

    // Request 5 gives the same record back.
    platform::GlobalMemoryHandle again =
        RequestOf<rtabi::StoredDataOperation>(rtabi::kRequestStoredData)(unit);
    ASSERT_NE(again, nullptr);
    // The sizes are compared first so that memcmp stays inside both blocks. Equal bytes also mean
    // that the stored 12:00 was not replaced by the grid's day.
    ASSERT_EQ(platform::GlobalMemorySize(again), record.size());
    EXPECT_EQ(std::memcmp(platform::LockGlobalMemory(again), record.data(), record.size()), 0);
    platform::UnlockGlobalMemory(again);
    platform::FreeGlobalMemory(again);
}

TEST_F(MonthCalendarUnitTest, RefusedStoredDateLeavesTheGridOnItsOwnStart)
{
    // The clock gives a day the grid can show, and the stored 2049 lies past its last year. The
    // unit is still created, and the grid stays on the clock's day.
    s_now = Date(2000, 1, 1, 12, 0, 0);
    lunar::CalendarUnitData data;
    data.SetDefaults();
    data.m_date = Date(2049, 6, 1);
    platform::GlobalMemoryHandle block = data.SaveToGlobalMemory();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(platform::LockGlobalMemory(block));
    std::vector<std::uint8_t> record(bytes, bytes + platform::GlobalMemorySize(block));
    platform::UnlockGlobalMemory(block);
    platform::FreeGlobalMemory(block);

    // Uses Create and not CreateSettled, which would clear g_heard and so hide a wrongly posted
    // date change.
    MonthCalendarUnit* unit = Create(record);
    ASSERT_NE(unit, nullptr);
    ExpectGregorian(unit, 2000, 1, 1);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(g_heard.empty());  // the grid took no date, so nothing was posted
}

TEST_F(MonthCalendarUnitTest, FailedCreationsReturnNothingAndReportNothing)
{
    // Seven bytes: the leading four-byte field is whole, but the eight-byte date after it has only
    // three bytes left.
    const std::vector<std::uint8_t> truncated = {2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Create(truncated), nullptr);
    auto create = RequestOf<rtabi::CreateUnitOperation>(rtabi::kRequestCreateUnit);
    EXPECT_EQ(create(nullptr, 0, 0, nullptr, 9, 0, 0, 0, 0, 0, kWindowId, kUnitId, 0, 0), nullptr);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(g_heard.empty());
    // A failed creation must leave no half-made window behind in the frame.
    EXPECT_TRUE(m_frame->GetChildren().empty());
}

TEST_F(MonthCalendarUnitTest, DisabledStyleCreatesADisabledUnit)
{
    auto create = RequestOf<rtabi::CreateUnitOperation>(rtabi::kRequestCreateUnit);
    wxWindow* unit = create(nullptr, 0, rtabi::kUnitStyleDisabled | rtabi::kUnitStyleTabStop, m_frame, 9, 0,
                            0, 0, 0, 0, kWindowId, kUnitId, 0, 0);
    ASSERT_NE(unit, nullptr);
    // IsThisEnabled looks at the unit's own state and leaves its parents out, so the result comes
    // from the style alone.
    EXPECT_FALSE(unit->IsThisEnabled());
    EXPECT_EQ(unit->GetId(), 9);
}

TEST_F(MonthCalendarUnitTest, DestroyingTheWindowReportsOnce)
{
    MonthCalendarUnit* unit = CreateSettled();
    unit->Destroy();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, rtabi::NotifyUnitDestroyed);
    EXPECT_EQ(g_heard[0].p1, static_cast<std::intptr_t>(kWindowId));
    EXPECT_EQ(g_heard[0].p2, static_cast<std::intptr_t>(kUnitId));
    m_frame->Destroy();  // the frame's end does not report the unit again
    wxTheApp->ProcessIdle();
    EXPECT_EQ(g_heard.size(), 1u);
    // TearDown destroys m_frame without a check, so it needs a live frame in place of the one just
    // deleted.
    m_frame = new wxFrame(nullptr, wxID_ANY, "unit test");
}

TEST_F(MonthCalendarUnitTest, DestroyedWithItsParent)
{
    CreateSettled();
    m_frame->Destroy();
    // The idle pass deletes the frame and with it the child unit, which reports its end although
    // nobody called Destroy on it.
    wxTheApp->ProcessIdle();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, rtabi::NotifyUnitDestroyed);
    m_frame = new wxFrame(nullptr, wxID_ANY, "unit test");
}

TEST(MonthCalendarLibraryTest, RecordsAsTheRuntimeReadsThem)
{
    const rtabi::LibraryInfoRecord& library = lunar::LunarLibraryInfo();
    EXPECT_EQ(library.formatWord, 0x01312D65u);
    EXPECT_EQ(library.versionMajor, 2);
    EXPECT_EQ(library.versionMinor, 0);
    EXPECT_EQ(library.build, 1);
    EXPECT_EQ(library.commandCount, 0);
    EXPECT_EQ(library.notify, &lunar::LunarLibraryNotify);
    ASSERT_EQ(library.dataTypeCount, 11);
    // The first ten records are empty, yet they hold the calendar at position 10, from which its
    // type number is counted.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(library.dataTypes[i].name, nullptr);
        EXPECT_EQ(library.dataTypes[i].propertyCount, 0);
        EXPECT_EQ(library.dataTypes[i].unitInterface, nullptr);
    }
    const rtabi::DataTypeRecord& type = library.dataTypes[10];
    EXPECT_EQ(Utf8(type.name), "农历月历");
    EXPECT_STREQ(type.englishName, "CnMonthCalendar");
    EXPECT_EQ(type.explanation, nullptr);
    EXPECT_EQ(type.state, 0x80000040u);
    EXPECT_EQ(type.eventCount, 0);
    EXPECT_EQ(type.commandCount, 0);
    EXPECT_EQ(type.elementCount, 0);
    EXPECT_EQ(type.unitInterface, &lunar::MonthCalendarUnitInterface);
    // Record i + 8 describes the unit's property i, as the first eight are common to units: record
    // 8 is property 0, the date, and record 29 is property 21, the selector bar. Inserting a
    // record would shift those after it.
    ASSERT_EQ(type.propertyCount, 30);
    // The high half is 4, the library's place in a program's list, and the low half is 11, the
    // record's index 10 counted from 1.
    EXPECT_EQ(lunar::kMonthCalendarUnitType, 0x0004000bu);

    // Types and state words of records 0..29.
    const std::pair<rtabi::PropertyType, std::uint16_t> expected[30] = {
        {1001, 0xE000}, {1001, 0xE000}, {1001, 0xE000}, {1001, 0xE000}, {1005, 0xE000}, {1003, 0xE000},
        {1003, 0xE000}, {1011, 0xE000}, {1004, 0x8000}, {1001, 0x8000}, {1001, 0x8000}, {1001, 0x8000},
        {1003, 0x8000}, {1006, 0x8002}, {1005, 0x8004}, {1005, 0x8004}, {1005, 0x8004}, {1005, 0x8004},
        {1005, 0x8004}, {1001, 0x8004}, {1001, 0x8004}, {1001, 0x8006}, {0, 0x0010},    {0, 0x0010},
        {0, 0x0010},    {1005, 0x8000}, {1005, 0x8004}, {0, 0x0010},    {0, 0x0010},    {1003, 0x8000},
    };
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const rtabi::PropertyRecord& record = type.properties[i];
        EXPECT_EQ(record.type, expected[i].first);
        EXPECT_EQ(record.state, expected[i].second);
        EXPECT_EQ(record.name, nullptr);
        EXPECT_EQ(record.pickList, nullptr);
    }
}

TEST(MonthCalendarLibraryTest, UnitInterfaceAnswersItsRequests)
{
    EXPECT_NE(lunar::MonthCalendarUnitInterface(1), nullptr);
    EXPECT_NE(lunar::MonthCalendarUnitInterface(4), nullptr);
    EXPECT_NE(lunar::MonthCalendarUnitInterface(5), nullptr);
    EXPECT_NE(lunar::MonthCalendarUnitInterface(6), nullptr);
    // Requests 2 and 3 take plain numbers and no unit, and are checked for their plain answers 1
    // and 0.
    EXPECT_EQ(RequestOf<rtabi::UnitRequest2Operation>(2)(7, 8), 1);
    EXPECT_EQ(RequestOf<rtabi::UnitRequest3Operation>(3)(1, 2, 3, 4), 0);
    for (int request : {0, 7, 8, -1, 100}) {
        SCOPED_TRACE(request);
        // Null tells the caller that a request is not supported, so it can be tested before a call
        // is made.
        EXPECT_EQ(lunar::MonthCalendarUnitInterface(request), nullptr);
    }
}

}  // namespace
