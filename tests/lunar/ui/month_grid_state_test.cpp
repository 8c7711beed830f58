// The month grid's state without a window: dates taken and refused, the 42 cells of each mode,
// the solar-term text, geometry and hit tests, and the notify-target rules that need no display.
#include "lunar/ui/month_grid.h"

#include "lunar/lunar_date.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lunar {
namespace {

// Fills a date without checking it, so it can also hold days the grid refuses, such as 2050-6-1.
// The leap flag matters only when the date is read as a lunar one.
LunarDate Day(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint8_t leap = 0)
{
    LunarDate date;
    date.Set(year, month, day, leap);
    return date;
}

// Not a constant, because one test moves today outside the span. FixedNow reads it on each call,
// so a change counts for every grid built afterwards.
LunarDate fixedToday = Day(2024, 2, 10);
// The result of MakeDate is dereferenced unchecked, so fixedToday must be a real calendar date.
// Noon gives the value a fraction of one half, which the grid must drop when it takes the day.
platform::DATE FixedNow()
{
    return *platform::MakeDate(fixedToday.year, fixedToday.month, fixedToday.day, 12, 0, 0);
}

// The grid returns its Chinese texts in GBK while the expected literals here are UTF-8, so texts
// are converted before they are compared.
std::string Utf8(const std::string& gbk)
{
    return platform::GbkToUtf8(gbk);
}

// Prints without zero padding, so an unset date reads "0-0-0" and the 15th of leap month 2 in 2023
// reads "2023-2-15L". Failures then show whole dates instead of single fields.
std::string Text(const LunarDate& date)
{
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day) +
           (date.leap ? "L" : "");
}

// Pins today before the test body runs, which matters because a grid takes its first date from the
// clock when it is constructed.
class MonthGridState : public testing::Test {
protected:
    void SetUp() override
    {
        // Set again for each test, since a test that changes today would otherwise leak its date
        // into the next one.
        fixedToday = Day(2024, 2, 10);
        platform::SetLocalClock(&FixedNow);
    }
    // The clock is shared by the whole process. An empty function removes the fixed one, so later
    // tests don't inherit it.
    void TearDown() override { platform::SetLocalClock({}); }
};

TEST_F(MonthGridState, StartsOnTodayInLunarModeWithNothingMarkedOrHovered)
{
    MonthGrid grid;
    EXPECT_EQ(Text(grid.CurrentGregorianDate()), "2024-2-10");
    EXPECT_EQ(Text(grid.CurrentLunarDate()), "2024-1-1");
    EXPECT_FALSE(grid.IsGregorianMode());
    EXPECT_EQ(Text(grid.MarkedDate()), "0-0-0");
    EXPECT_EQ(grid.HoverIndex(), -1);
    EXPECT_FALSE(grid.IsTracking());
    EXPECT_TRUE(grid.HoverText().empty());
    EXPECT_EQ(grid.NotifyTarget(), nullptr);
    // 2024-2-10 is a Saturday, so the Monday that opens its week is 2024-2-5 and New Year's Day
    // itself sits in cell 5.
    EXPECT_EQ(Text(grid.Cell(0).gregorian), "2024-2-5");  // lunar month grid of 正月 2024
    EXPECT_TRUE(IsCalendarClassRegistered(kCalendarClassName));
    EXPECT_EQ(grid.GetHandle(), nullptr);
}

TEST_F(MonthGridState, SetDateTakesTheSpanAndRefusesEverythingElse)
{
    struct Row {
        std::uint16_t year, month, day;
        bool taken;
    };
    // The taken rows include both ends of the span, 1901-2-19 and 2048-12-31. The refused ones lie
    // a day outside it, far outside it, or name a day that doesn't exist, such as February 29 in
    // 2023.
    const std::vector<Row> rows = {
        // year  month day  taken
        {1901, 2, 19, true}, {2048, 12, 31, true}, {2024, 2, 29, true},  {1901, 2, 18, false},
        {2049, 1, 1, false}, {2023, 2, 29, false}, {2024, 0, 10, false}, {2024, 13, 1, false},
        {2024, 3, 0, false}, {2024, 4, 31, false}, {1900, 6, 1, false},  {0, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month) + "-" +
                     std::to_string(row.day));
        MonthGrid grid;
        grid.SetMode(lunar::GridMode::Gregorian);
        // Held by value, so a new layout inside the grid can't change what the refused rows are
        // compared with.
        const GridCell firstCell = grid.Cell(0);
        EXPECT_EQ(grid.SetDate(row.year, row.month, row.day, lunar::Notify::Yes), row.taken);
        if (row.taken) {
            EXPECT_EQ(grid.CurrentGregorianDate().year, row.year);
            EXPECT_EQ(grid.CurrentGregorianDate().month, row.month);
            EXPECT_EQ(grid.CurrentGregorianDate().day, row.day);
        } else {
            // A refusal must leave all three untouched: the Gregorian date, the lunar date derived
            // from it, and the cells.
            EXPECT_EQ(Text(grid.CurrentGregorianDate()), "2024-2-10");
            EXPECT_EQ(Text(grid.CurrentLunarDate()), "2024-1-1");
            EXPECT_EQ(Text(grid.Cell(0).gregorian), Text(firstCell.gregorian));
        }
    }
}

// Whether the window repaints is the paint tests'; here the dates and cells stay those of the
// date, whichever way it is set again.
TEST_F(MonthGridState, SameDateIsTakenWithOrWithoutNotifyAndKeepsItsCells)
{
    MonthGrid grid;
    // The grid already stands on 2024-2-10, so both passes set an unchanged date. SetDate must
    // still report it as taken.
    for (const lunar::Notify notify : {lunar::Notify::No, lunar::Notify::Yes}) {
        EXPECT_TRUE(grid.SetDate(2024, 2, 10, notify));
        EXPECT_EQ(Text(grid.CurrentGregorianDate()), "2024-2-10");
        EXPECT_EQ(Text(grid.Cell(0).gregorian), "2024-2-5");
    }
    grid.SetMode(lunar::GridMode::Lunar);  // the mode it already has
    EXPECT_EQ(Text(grid.Cell(0).gregorian), "2024-2-5");
    // Each entry is the lunar day name followed by the term, and two spaces part the entries.
    // Lunar day 10 is 2024-2-19 and day 25 is 2024-3-5.
    EXPECT_EQ(Utf8(grid.TermText()), "初十雨水  廿五惊蛰");
}

TEST_F(MonthGridState, DateChangesKeepTheMarkAndTheHover)
{
    MonthGrid grid;
    grid.SetMarkedDate(Day(2024, 2, 10));
    grid.SetHoverCellOn(nullptr, 7);  // 2024-02-12, in the month
    // A copy taken before the date moves. The assertion below keeps the last comparison from
    // passing merely because both texts are empty.
    const std::string hoverText = grid.HoverText();
    ASSERT_FALSE(hoverText.empty());
    // After these two calls cell 7 stands for another day, 2024-5-6, yet the hover keeps both its
    // index and the text made for the earlier layout.
    grid.SetDate(2024, 5, 1, lunar::Notify::Yes);
    grid.SetMode(lunar::GridMode::Gregorian);
    EXPECT_EQ(Text(grid.MarkedDate()), "2024-2-10");
    EXPECT_EQ(grid.HoverIndex(), 7);
    EXPECT_EQ(grid.HoverText(), hoverText);
}

// The listed months: current date and mode, then the first and last cells, the in-month range
// and the solar-term text.
TEST_F(MonthGridState, LaysOutEachModeFromItsMonthStart)
{
    // firstIn and lastIn are inclusive cell indexes. For February 2024 the 1st is a Thursday, so
    // its 29 days fill cells 3 to 31.
    struct Row {
        LunarDate date;
        bool gregorian;
        const char* cell0;
        const char* cell41;
        int firstIn, lastIn;
        const char* terms;
    };
    // A leap month is laid out as a month of its own: 2023-4-5 gives cells 2 to 30, starting on
    // 2023-3-22. The lunar month of 2048-12-31 stops at cell 31, because the conversion span ends
    // on that day.
    const std::vector<Row> rows = {
        {Day(2024, 2, 10), true, "2024-1-29", "2024-3-10", 3, 31, "廿五立春  初十雨水"},
        {Day(2024, 1, 17), true, "2024-1-1", "2024-2-11", 0, 30, "廿五小寒  初十大寒"},
        {Day(2024, 2, 10), false, "2024-2-5", "2024-3-17", 5, 33, "初十雨水  廿五惊蛰"},
        {Day(2023, 4, 5), false, "2023-3-20", "2023-4-30", 2, 30, "十五清明"},
        {Day(2023, 3, 5), true, "2023-2-27", "2023-4-9", 2, 32, "十五惊蛰  三十春分"},
        {Day(2048, 12, 31), false, "2048-11-30", "2049-1-10", 5, 31, "初二大雪  十七冬至"},
        {Day(2048, 12, 1), true, "2048-11-30", "2049-1-10", 1, 31, "初二大雪  十七冬至"},
        // Lunar 1901 months 1 and 2: day 1 is found from the current date.
        {Day(1901, 2, 19), false, "1901-2-18", "1901-3-31", 1, 29, "初一雨水  十六惊蛰"},
        {Day(1901, 4, 1), false, "1901-3-18", "1901-4-28", 2, 31, "初二春分  十七清明"},
        // February 1901: 立春 falls on a day without a lunar date and is listed alone.
        {Day(1901, 2, 19), true, "1901-1-28", "1901-3-10", 4, 31, "立春  初一雨水"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Text(row.date) + (row.gregorian ? " Gregorian" : " lunar"));
        MonthGrid grid;
        grid.SetMode(row.gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        // Asserted rather than expected, since a refused date would leave today's grid in place
        // and every later check would fail for the wrong reason.
        ASSERT_TRUE(grid.SetDate(row.date.year, row.date.month, row.date.day, lunar::Notify::No));
        EXPECT_EQ(Text(grid.Cell(0).gregorian), row.cell0);
        EXPECT_EQ(Text(grid.Cell(41).gregorian), row.cell41);
        // Gathers the in-month indexes in ascending order. If their count equals last minus first
        // plus one, there is no gap between them: 3 to 31 must give 29.
        std::vector<int> inMonth;
        for (int i = 0; i < 42; ++i) {
            if (grid.IsCellInMonth(i))
                inMonth.push_back(i);
        }
        ASSERT_FALSE(inMonth.empty());
        EXPECT_EQ(inMonth.front(), row.firstIn);
        EXPECT_EQ(inMonth.back(), row.lastIn);
        EXPECT_EQ(static_cast<int>(inMonth.size()), row.lastIn - row.firstIn + 1);
        EXPECT_EQ(Utf8(grid.TermText()), row.terms);
    }
}

// The texts a cell shows: its day number (month.1 on the first of a month) and its lunar day's name
// (the month's name on the first day of a lunar month, with the leap prefix in a leap month).
TEST_F(MonthGridState, CellTextsOfTheDayAndOfItsLunarDate)
{
    struct Row {
        LunarDate date;
        bool gregorian;
        int cell;
        const char* dayText;
        const char* lunarText;
    };
    // Cell numbers count on from the first Monday. With cell 0 on 2024-1-29, cell 3 is February 1
    // and shows "2.1", while cell 12 is February 10 and shows the month name because lunar day 1
    // falls there.
    const std::vector<Row> rows = {
        {Day(2024, 2, 10), true, 0, "29", "十九"},  // 2024-01-29
        {Day(2024, 2, 10), true, 3, "2.1", "廿二"},
        {Day(2024, 2, 10), true, 12, "10", "正月"},  // lunar New Year
        {Day(2024, 2, 10), true, 32, "3.1", "廿一"},
        {Day(2024, 2, 10), true, 41, "10", "二月"},
        {Day(2024, 1, 17), true, 10, "11", "腊月"},   // 2024-01-11, lunar 2023 month 12 day 1
        {Day(2023, 4, 5), false, 2, "22", "闰二月"},  // 2023-03-22, first day of the leap month
        {Day(2023, 4, 5), false, 12, "4.1", "十一"},
        {Day(1901, 2, 19), true, 0, "28", ""},  // 1901-01-28 has no lunar date
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Text(row.date) + " cell " + std::to_string(row.cell));
        MonthGrid grid;
        grid.SetMode(row.gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        ASSERT_TRUE(grid.SetDate(row.date.year, row.date.month, row.date.day, lunar::Notify::No));
        // Refers into the grid's own cells, so the grid must stay alive and keep its date until
        // both texts are checked.
        const GridCell& cell = grid.Cell(row.cell);
        EXPECT_EQ(MonthGrid::DayNumberText(cell.gregorian), row.dayText);
        EXPECT_EQ(Utf8(MonthGrid::LunarLineText(cell.lunar)), row.lunarText);
    }
}

TEST_F(MonthGridState, CellsOutsideTheConversionSpanHaveNoLunarDate)
{
    MonthGrid grid;
    grid.SetMode(lunar::GridMode::Gregorian);
    grid.SetDate(2048, 12, 15, lunar::Notify::No);
    for (int i = 0; i < 42; ++i) {
        SCOPED_TRACE(i);
        // Month 0 marks a cell without a lunar date. Comparing two conditions tests both
        // directions: cells from 32 on lack one, and cells before that must have one.
        EXPECT_EQ(grid.Cell(i).lunar.month == 0, i >= 32);  // 2049-01-01 is cell 32
    }
    grid.SetDate(1901, 2, 19, lunar::Notify::No);
    for (int i = 0; i < 42; ++i) {
        SCOPED_TRACE(i);
        // Cell 0 is 1901-1-28, so cell 21 is 1901-2-18 and cell 22 is the first day that converts.
        EXPECT_EQ(grid.Cell(i).lunar.month == 0, i <= 21);  // up to 1901-02-18
    }
    // In a lunar month grid such cells are never in the month.
    grid.SetMode(lunar::GridMode::Lunar);
    grid.SetDate(2048, 12, 31, lunar::Notify::No);
    for (int i = 32; i < 42; ++i)
        EXPECT_FALSE(grid.IsCellInMonth(i)) << i;
    // The last convertible day, 2048-12-31. Its month starts in cell 5, so cell 31 is lunar day
    // 27.
    EXPECT_EQ(Text(grid.Cell(31).lunar), "2048-11-27");
}

// Every month of the span in both modes: 42 consecutive days from a Monday, holding the current
// date, with the in-month days in one run that matches the lunar conversion of each cell.
TEST_F(MonthGridState, EveryMonthOfTheSpanIsLaidOutConsistently)
{
    // One grid serves all the months, so a cell or flag left over from the previous layout would
    // show up here.
    MonthGrid grid;
    for (const bool gregorian : {true, false}) {
        grid.SetMode(gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        for (std::uint16_t year = 1901; year <= 2048; ++year) {
            for (std::uint16_t month = 1; month <= 12; ++month) {
                // The 15th exists in every month, but in February 1901 it lies before the span, so
                // that month uses the first day taken. January 1901 lies wholly before it and is
                // skipped.
                const std::uint16_t day = (year == 1901 && month == 2) ? 19 : 15;
                if (year == 1901 && month == 1)
                    continue;
                ASSERT_TRUE(grid.SetDate(year, month, day, lunar::Notify::No));
                SCOPED_TRACE(Text(grid.CurrentGregorianDate()) + (gregorian ? " Gregorian" : " lunar"));
                // WeekdayOf numbers Monday as 1.
                ASSERT_EQ(WeekdayOf(grid.Cell(0).gregorian.year, grid.Cell(0).gregorian.month,
                                    grid.Cell(0).gregorian.day),
                          1);
                bool sawToday = false;
                int runs = 0;
                for (int i = 0; i < 42; ++i) {
                    const LunarDate& g = grid.Cell(i).gregorian;
                    if (i > 0) {
                        // StepDays changes its arguments in place, so it works on a copy. The cell
                        // before, moved on by one day, must equal this cell, also across month and
                        // year ends.
                        LunarDate previous = grid.Cell(i - 1).gregorian;
                        StepDays(previous.year, previous.month, previous.day, 1);
                        ASSERT_TRUE(previous.Equals(g)) << i;
                    }
                    sawToday = sawToday || g.Equals(grid.CurrentGregorianDate());
                    const bool in = grid.IsCellInMonth(i);
                    // A run starts at an in-month cell that is first in the grid or follows one
                    // outside the month. A final count of one therefore rules out both gaps and an
                    // empty month.
                    if (in && (i == 0 || !grid.IsCellInMonth(i - 1)))
                        ++runs;
                    const LunarDate& l = grid.Cell(i).lunar;
                    // Month and leap flag are both needed, because month 2 and leap month 2 of
                    // 2023 share a number. In Gregorian mode the cells may belong to several lunar
                    // months, so nothing is compared.
                    if (!gregorian && in) {
                        ASSERT_EQ(l.month, grid.CurrentLunarDate().month);
                        ASSERT_EQ(l.leap, grid.CurrentLunarDate().leap);
                    }
                }
                ASSERT_TRUE(sawToday);
                ASSERT_EQ(runs, 1);
            }
        }
    }
}

TEST_F(MonthGridState, SetLunarDateConvertsAndRefusesWhatIsNotInItsSpan)
{
    struct Row {
        std::uint16_t year, month, day;
        std::uint8_t leap;
        const char* gregorian;  // nullptr: refused
    };
    // Lunar 1901 month 1 is refused here, although SetDate takes its first day as 1901-2-19. At
    // the other end 2048-11-27 is the last lunar day taken, as it falls on 2048-12-31.
    const std::vector<Row> rows = {
        {2020, 4, 1, 1, "2020-5-23"},  // lunar 2020 has a leap fourth month
        {2021, 4, 1, 1, "2021-5-12"},  // no leap month 4 in 2021: the flag is dropped
        {2024, 1, 1, 0, "2024-2-10"}, {2048, 11, 27, 0, "2048-12-31"}, {1901, 2, 19, 0, "1901-4-7"},
        {2024, 1, 30, 0, nullptr},  // 正月 2024 has 29 days
        {1901, 1, 1, 0, nullptr},     {2048, 11, 28, 0, nullptr},      {2049, 1, 1, 0, nullptr},
        {1900, 12, 1, 0, nullptr},    {2024, 0, 1, 0, nullptr},        {2024, 13, 1, 0, nullptr},
        {2024, 5, 0, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Text(Day(row.year, row.month, row.day, row.leap)));
        MonthGrid grid;
        EXPECT_EQ(grid.SetLunarDate(row.year, row.month, row.day, row.leap, lunar::Notify::No),
                  row.gregorian != nullptr);
        // A refused row must still show today's date, which the grid took when it was built.
        EXPECT_EQ(Text(grid.CurrentGregorianDate()), row.gregorian ? row.gregorian : "2024-2-10");
    }
    MonthGrid grid;
    // Backs the refused row for day 30 above: the month table itself gives this month 29 days.
    ASSERT_EQ(LunarDaysOfMonth(2024, 1, 0), 29);
    // 2023 does have a leap month 2, so here the flag survives into the current lunar date, unlike
    // in the 2021 row.
    EXPECT_TRUE(grid.SetLunarDate(2023, 2, 15, 1, lunar::Notify::No));
    EXPECT_EQ(Text(grid.CurrentLunarDate()), "2023-2-15L");
}

TEST_F(MonthGridState, GeometryOfTheInitialMetrics)
{
    // Columns repeat every 52 pixels and rows every 32, below a header of 20. Each cell is one
    // pixel larger than that step, so neighbours share a border: cell 35 starts at 20 + 5 * 32 =
    // 180 and ends at 213. The total width is 7 * 52 + 1 = 365, and the footer begins on the last
    // row's bottom border.
    MonthGrid grid;
    EXPECT_EQ(grid.GetGridWidth(), 365);
    EXPECT_EQ(grid.GetGridHeight(), 232);
    EXPECT_EQ(grid.GetCellRect(0), (Rect{0, 20, 53, 53}));
    EXPECT_EQ(grid.GetCellRect(6), (Rect{312, 20, 365, 53}));
    EXPECT_EQ(grid.GetCellRect(35), (Rect{0, 180, 53, 213}));
    EXPECT_EQ(grid.GetCellRect(41), (Rect{312, 180, 365, 213}));
    EXPECT_EQ(grid.GetFooterRect(), (Rect{0, 212, 365, 232}));
}

TEST_F(MonthGridState, HitTestGivesBordersToTheLowerIndex)
{
    MonthGrid grid;
    struct Row {
        int x, y, index;
    };
    // x = 52 lies on the border of cells 0 and 1 and belongs to cell 0, while x = 53 is the first
    // pixel of cell 1. The same holds downwards at y = 52 and 53. The point (200, 100) is in
    // column 3 of row 2, so its index is 2 * 7 + 3 = 17.
    const std::vector<Row> rows = {
        {0, 19, -1},  {0, 20, 0},     {52, 20, 0},    {53, 20, 1},    {0, 52, 0},
        {0, 53, 7},   {0, 212, 35},   {364, 212, 41}, {365, 212, -1}, {0, 213, -1},
        {-1, 30, -1}, {200, 100, 17}, {364, 20, 6},   {100, 225, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(grid.HitTest(row.x, row.y), row.index);
    }
}

TEST_F(MonthGridState, DayNumberIsTheWholeDate)
{
    // Days are counted from 1899-12-30, the zero day of OLE automation dates, so the result equals
    // the whole part of such a date.
    EXPECT_EQ(MonthGrid::DayNumber(Day(1901, 2, 19)), 416);
    EXPECT_EQ(MonthGrid::DayNumber(Day(1899, 12, 30)), 0);
    EXPECT_EQ(MonthGrid::DayNumber(Day(2024, 2, 10)), 45332);
}

TEST_F(MonthGridState, WithoutACurrentDateTheGridStaysEmptyUntilADateIsTaken)
{
    // Must come before the grid is built, because the constructor reads the clock. This day lies
    // past the end of the span, so the grid starts with no date at all.
    fixedToday = Day(2050, 6, 1);
    MonthGrid grid;
    EXPECT_EQ(Text(grid.CurrentGregorianDate()), "0-0-0");
    EXPECT_EQ(Text(grid.CurrentLunarDate()), "0-0-0");
    for (const bool gregorian : {true, false}) {
        // Switching mode lays the grid out again, and with no current date that must give blank
        // cells instead of computing from a zero date.
        grid.SetMode(gregorian ? lunar::GridMode::Gregorian : lunar::GridMode::Lunar);
        EXPECT_TRUE(grid.TermText().empty());
        for (int i = 0; i < 42; ++i) {
            EXPECT_EQ(Text(grid.Cell(i).gregorian), "0-0-0") << i;
            EXPECT_FALSE(grid.IsCellInMonth(i)) << i;
        }
    }
    // The point is inside cell 0, but that cell is blank and not in the month, so the click has no
    // day to take.
    grid.LeftButtonUp(30, 30);  // no in-month day to click
    EXPECT_EQ(Text(grid.CurrentGregorianDate()), "0-0-0");
    // The loop ended in lunar mode, and the first date taken fills the cells for that mode.
    EXPECT_TRUE(grid.SetDate(2024, 2, 10, lunar::Notify::No));
    EXPECT_EQ(Text(grid.Cell(0).gregorian), "2024-2-5");  // lunar mode, 正月 2024
}

TEST(MonthGridNames, WeekdayHeaderNamesReadMondayToSunday)
{
    const std::array<const char*, 7> expected = {"星期一", "星期二", "星期三", "星期四",
                                                 "星期五", "星期六", "星期日"};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        // Three GBK characters of two bytes each. The same names in UTF-8 would take nine bytes.
        EXPECT_EQ(WeekdayHeaderNames[k].size(), 6u);
        EXPECT_EQ(Utf8(std::string(WeekdayHeaderNames[k])), expected[k]);
    }
}

TEST_F(MonthGridState, WindowClassRegistersOnceAndRefusesAnUnusableName)
{
    // Registering the same name again succeeds and is no error, so callers need not check first.
    EXPECT_TRUE(RegisterCalendarClass("CCalendar"));
    EXPECT_TRUE(RegisterCalendarClass("CCalendar"));
    EXPECT_THROW(RegisterCalendarClass(""), CalendarClassError);
    EXPECT_THROW(RegisterCalendarClass(std::string(256, 'x')), CalendarClassError);
    // Asking about an empty name merely answers no, whereas registering it throws.
    EXPECT_FALSE(IsCalendarClassRegistered(""));
}

TEST_F(MonthGridState, CreateWithoutAParentFailsAndKeepsTheState)
{
    MonthGrid grid;
    Rect rect{0, 30, 0, 0};
    EXPECT_FALSE(grid.Create(rect, nullptr, 2046));
    // The rectangle is both input and output: left and top stay, and the grid's size is added to
    // them, so bottom becomes 30 + 232 = 262. This happens even though creation fails.
    EXPECT_EQ(rect, (Rect{0, 30, 365, 262}));
    EXPECT_EQ(Text(grid.CurrentGregorianDate()), "2024-2-10");
}

// A target without a window receives nothing; a null target changes nothing. (A window object
// without a native window is tested with the display.)
class RecordingTarget : public CalendarNotifyTarget {
public:
    wxWindow* CalendarNotifyWindow() override { return window; }
    // Keeps code and value in order of arrival, so an empty list proves that no notification came
    // through.
    void OnCalendarNotify(int code, std::int32_t value) override { calls.push_back({code, value}); }

    // Left null in this test, which makes the target one that can't be notified.
    wxWindow* window = nullptr;
    std::vector<std::pair<int, std::int32_t>> calls;
};

TEST_F(MonthGridState, NotifyTargetCannotBeClearedAndNeedsAWindowToHear)
{
    MonthGrid grid;
    RecordingTarget target;
    grid.SetNotifyTarget(&target);
    // Passing null is ignored, so the target set first stays in place.
    grid.SetNotifyTarget(nullptr);
    EXPECT_EQ(grid.NotifyTarget(), &target);

    grid.SetMode(lunar::GridMode::Gregorian);
    // Moves the hover to cell 17 and starts tracking the mouse. Cell 0 is 2024-1-29 in this mode,
    // which puts February 15 there.
    grid.MouseMove(200, 100);  // cell 17, 2024-02-15
    grid.RightButtonUp(200, 100);
    grid.LeftButtonUp(200, 100);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(Text(grid.CurrentGregorianDate()), "2024-2-15");  // the click still moved the grid
    // The click changes the date but not the hover. Only leaving the grid, below, clears the index
    // and the tracking together.
    EXPECT_EQ(grid.HoverIndex(), 17);
    EXPECT_TRUE(grid.IsTracking());
    grid.MouseLeave();
    EXPECT_EQ(grid.HoverIndex(), -1);
    EXPECT_FALSE(grid.IsTracking());
}

}  // namespace
}  // namespace lunar
