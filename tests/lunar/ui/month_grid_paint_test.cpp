// The month grid on the display: pixels of a full paint and of hover changes for the Gregorian
// month of 2024-02-10 (that day marked), the state each painter leaves on its DC, and the mouse
// handlers with the notifications they deliver and their order.
#include "lunar/ui/month_grid.h"

#include "lunar/lunar_date.h"
#include "platform/gbk_text.h"
#include "platform/local_clock.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lunar {
namespace {

LunarDate Day(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    LunarDate date;
    date.Set(year, month, day, 0);
    return date;
}

platform::DATE Today()
{
    return *platform::MakeDate(2024, 2, 10, 12, 0, 0);
}

std::string Text(const LunarDate& date)
{
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

// Colours as the painters name them, 0x00BBGGRR.
wxColour Colour(std::uint32_t value)
{
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
const wxColour kLine = Colour(0x00FF0000);
const wxColour kBar = Colour(0x00B56D29);
const wxColour kCell = Colour(0x00C2FAFF);
const wxColour kMarked = Colour(0x0077EB8F);
const wxColour kHover = Colour(0x00FF0000);
const wxColour kGrey = Colour(0x00D6D9D3);
const wxColour kMagenta(255, 0, 255);

// A 365 x 232 image of what a painter drew on a magenta memory DC.
class Canvas {
public:
    Canvas() : bitmap(365, 232, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(wxBrush(kMagenta));
        dc.Clear();
    }
    wxImage Image()
    {
        dc.SelectObject(wxNullBitmap);
        wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

wxColour PixelOf(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The fill of a cell, read where no text lies: 3 pixels in from its top-left outline corner.
wxColour CellFill(const wxImage& image, const MonthGrid& grid, int index)
{
    const Rect rect = grid.GetCellRect(index);
    return PixelOf(image, rect.left + 3, rect.top + 3);
}

// True when some pixel of the area is within a small distance of the colour (glyph pixels keep
// the text colour at their core; their edges are blended with the fill).
bool HasPixelNear(const wxImage& image, const Rect& area, const wxColour& colour)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const wxColour pixel = PixelOf(image, x, y);
            if (std::abs(pixel.Red() - colour.Red()) + std::abs(pixel.Green() - colour.Green()) +
                    std::abs(pixel.Blue() - colour.Blue()) <=
                64) {
                return true;
            }
        }
    }
    return false;
}

// What a shown grid window shows, read back through a client DC (no compositor on the display).
wxImage ReadWindow(wxWindow* window)
{
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    wxBitmap copy(365, 232, 24);
    wxMemoryDC memory(copy);
    wxClientDC client(window);
    memory.Blit(0, 0, 365, 232, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return copy.ConvertToImage();
}

// Centre of cell i with the initial metrics.
int X(int i)
{
    return 26 + 52 * (i % 7);
}
int Y(int i)
{
    return 36 + 32 * (i / 7);
}

class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetLocalClock(&Today);
        grid = std::make_unique<MonthGrid>();
        grid->SetMode(lunar::GridMode::Gregorian);
        grid->SetMarkedDate(Day(2024, 2, 10));
    }
    void TearDown() override
    {
        grid.reset();
        platform::SetLocalClock({});
    }
    std::unique_ptr<MonthGrid> grid;
};

TEST_F(GridTest, FullPaintFillsBarsCellsAndLinesWithTheirColours)
{
    Canvas canvas;
    grid->PaintWindow(canvas.dc);
    const wxImage image = canvas.Image();

    // Header (0, 0, 365, 20) and footer (0, 212, 365, 232): outline and bar fill.
    EXPECT_EQ(PixelOf(image, 0, 0), kLine);
    EXPECT_EQ(PixelOf(image, 364, 0), kLine);
    EXPECT_EQ(PixelOf(image, 200, 0), kLine);
    EXPECT_EQ(PixelOf(image, 3, 3), kBar);
    EXPECT_EQ(PixelOf(image, 3, 16), kBar);
    EXPECT_EQ(PixelOf(image, 2, 222), kBar);
    EXPECT_EQ(PixelOf(image, 362, 222), kBar);
    EXPECT_EQ(PixelOf(image, 100, 231), kLine);
    EXPECT_EQ(PixelOf(image, 0, 225), kLine);
    EXPECT_EQ(PixelOf(image, 364, 225), kLine);

    // Grid lines: y 20, 52, .., 212 and x 0, 52, .., 364; the pixels beside them are fills.
    for (int k = 0; k <= 6; ++k) {
        const int y = 20 + 32 * k;
        SCOPED_TRACE("y " + std::to_string(y));
        EXPECT_EQ(PixelOf(image, 2, y), kLine);
        EXPECT_EQ(PixelOf(image, 330, y), kLine);
        if (k < 6) {
            EXPECT_NE(PixelOf(image, 2, y + 1), kLine);
        }
        if (k > 0) {
            EXPECT_NE(PixelOf(image, 2, y - 1), kLine);
        }
    }
    for (int k = 0; k <= 7; ++k) {
        const int x = 52 * k;
        SCOPED_TRACE("x " + std::to_string(x));
        EXPECT_EQ(PixelOf(image, x, 22), kLine);
        EXPECT_EQ(PixelOf(image, x, 210), kLine);
        if (k < 7) {
            EXPECT_NE(PixelOf(image, x + 1, 22), kLine);
        }
        if (k > 0) {
            EXPECT_NE(PixelOf(image, x - 1, 22), kLine);
        }
    }

    // Cells: 0 (2024-01-29) and 32, 41 (March) grey, 3 (2024-02-01) normal, 12 (2024-02-10) marked.
    EXPECT_EQ(CellFill(image, *grid, 0), kGrey);
    EXPECT_EQ(CellFill(image, *grid, 2), kGrey);
    EXPECT_EQ(CellFill(image, *grid, 3), kCell);
    EXPECT_EQ(CellFill(image, *grid, 31), kCell);
    EXPECT_EQ(CellFill(image, *grid, 12), kMarked);
    EXPECT_EQ(CellFill(image, *grid, 32), kGrey);
    EXPECT_EQ(CellFill(image, *grid, 41), kGrey);
    // Nothing is left undrawn.
    for (int y = 0; y < 232; y += 7) {
        for (int x = 0; x < 365; x += 5)
            ASSERT_NE(PixelOf(image, x, y), kMagenta) << x << "," << y;
    }
}

TEST_F(GridTest, TextsTakeTheirColours)
{
    Canvas canvas;
    grid->PaintWindow(canvas.dc);
    const wxImage image = canvas.Image();
    // Weekday names: Monday to Friday white, Saturday and Sunday 0x00E5FD02.
    const wxColour weekend = Colour(0x00E5FD02);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        const Rect column{52 * k + 1, 1, 52 * k + 52, 19};
        EXPECT_EQ(HasPixelNear(image, column, weekend), k >= 5);
        EXPECT_EQ(HasPixelNear(image, column, *wxWHITE), k < 5);
    }
    // Cell 3: day number black in the lower half, lunar name 0x000000FF in the upper half.
    const Rect cell3 = grid->GetCellRect(3);
    const Rect top{cell3.left + 1, cell3.top + 1, cell3.right - 1, cell3.top + 17};
    const Rect bottom{cell3.left + 1, cell3.top + 17, cell3.right - 1, cell3.bottom - 1};
    EXPECT_TRUE(HasPixelNear(image, top, Colour(0x000000FF)));
    EXPECT_FALSE(HasPixelNear(image, top, *wxBLACK));
    EXPECT_TRUE(HasPixelNear(image, bottom, *wxBLACK));
    EXPECT_FALSE(HasPixelNear(image, bottom, Colour(0x000000FF)));
    // The marked cell's lunar name is 0x00FF003C.
    const Rect cell12 = grid->GetCellRect(12);
    EXPECT_TRUE(HasPixelNear(image, Rect{cell12.left + 1, cell12.top + 1, cell12.right - 1, cell12.top + 17},
                             Colour(0x00FF003C)));
    // Footer: the term text in white on the left; nothing hovered, so nothing on the right.
    EXPECT_TRUE(HasPixelNear(image, Rect{5, 213, 150, 231}, *wxWHITE));
    EXPECT_FALSE(HasPixelNear(image, Rect{250, 213, 364, 231}, *wxWHITE));
}

TEST_F(GridTest, FullPaintDrawsTheHoveredCellLast)
{
    struct Row {
        int hover;
        int cell;
        wxColour fill;
    };
    const std::vector<Row> rows = {
        {-1, 20, kCell},    // nothing hovered
        {20, 20, kHover},   // an in-month, unmarked cell
        {12, 12, kMarked},  // the marked cell keeps its colours
        {0, 0, kGrey},      // outside the month stays grey
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hover);
        grid->SetHoverCellOn(nullptr, row.hover);
        Canvas canvas;
        grid->PaintWindow(canvas.dc);
        EXPECT_EQ(CellFill(canvas.Image(), *grid, row.cell), row.fill);
    }
    // The hovered day number is white on the hover fill.
    grid->SetHoverCellOn(nullptr, 20);
    Canvas canvas;
    grid->PaintWindow(canvas.dc);
    const Rect cell = grid->GetCellRect(20);
    EXPECT_TRUE(HasPixelNear(canvas.Image(),
                             Rect{cell.left + 1, cell.top + 17, cell.right - 1, cell.bottom - 1}, *wxWHITE));
}

TEST_F(GridTest, EveryPainterLeavesItsDcAsItFoundIt)
{
    const std::vector<std::pair<const char*, std::function<void(wxDC*)>>> painters = {
        {"header", [this](wxDC* dc) { grid->DrawHeader(dc); }},
        {"grid", [this](wxDC* dc) { grid->DrawGrid(dc); }},
        {"footer", [this](wxDC* dc) { grid->DrawFooter(dc); }},
        {"cell", [this](wxDC* dc) { grid->DrawCell(dc, 12, lunar::CellLook::Normal); }},
        {"hovered cell", [this](wxDC* dc) { grid->DrawCell(dc, 20, lunar::CellLook::Hovered); }},
        {"full paint", [this](wxDC* dc) { grid->PaintWindow(*dc); }},
    };
    for (const auto& [name, paint] : painters) {
        SCOPED_TRACE(name);
        Canvas canvas;
        canvas.dc.SetPen(wxPen(wxColour(1, 2, 3), 4, wxPENSTYLE_DOT));
        canvas.dc.SetBrush(wxBrush(wxColour(5, 6, 7), wxBRUSHSTYLE_BDIAGONAL_HATCH));
        canvas.dc.SetFont(wxFontInfo(wxSize(0, 19)).Bold());
        canvas.dc.SetTextForeground(wxColour(8, 9, 10));
        canvas.dc.SetTextBackground(wxColour(11, 12, 13));
        canvas.dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        const wxPen pen = canvas.dc.GetPen();
        const wxBrush brush = canvas.dc.GetBrush();
        const wxFont font = canvas.dc.GetFont();
        paint(&canvas.dc);
        EXPECT_TRUE(canvas.dc.GetPen() == pen);
        EXPECT_TRUE(canvas.dc.GetBrush() == brush);
        EXPECT_TRUE(canvas.dc.GetFont() == font);
        EXPECT_EQ(canvas.dc.GetTextForeground(), wxColour(8, 9, 10));
        EXPECT_EQ(canvas.dc.GetTextBackground(), wxColour(11, 12, 13));
        EXPECT_EQ(canvas.dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
    }
}

TEST_F(GridTest, HoverRedrawsOnlyTheCellsConcernedAndTheFooter)
{
    Canvas canvas;
    grid->PaintWindow(canvas.dc);
    grid->SetHoverCellOn(&canvas.dc, 20);
    wxImage image = canvas.Image();
    EXPECT_EQ(CellFill(image, *grid, 20), kHover);
    EXPECT_EQ(grid->HoverIndex(), 20);
    EXPECT_EQ(platform::GbkToUtf8(grid->HoverText()), "甲辰年(龙)正月初九 2024-2-18");
    EXPECT_TRUE(HasPixelNear(image, Rect{200, 213, 364, 231}, *wxWHITE));

    grid->SetHoverCellOn(&canvas.dc, 21);
    image = canvas.Image();
    EXPECT_EQ(CellFill(image, *grid, 20), kCell);
    EXPECT_EQ(CellFill(image, *grid, 21), kHover);

    // Onto a cell outside the month: it stays grey, the right text goes, the index follows.
    grid->SetHoverCellOn(&canvas.dc, 35);
    image = canvas.Image();
    EXPECT_EQ(CellFill(image, *grid, 21), kCell);
    EXPECT_EQ(CellFill(image, *grid, 35), kGrey);
    EXPECT_EQ(grid->HoverIndex(), 35);
    EXPECT_TRUE(grid->HoverText().empty());
    EXPECT_FALSE(HasPixelNear(image, Rect{250, 213, 364, 231}, *wxWHITE));

    // The marked cell keeps its colours under the hover; the text follows the hover.
    grid->SetHoverCellOn(&canvas.dc, 12);
    EXPECT_EQ(CellFill(canvas.Image(), *grid, 12), kMarked);
    EXPECT_EQ(platform::GbkToUtf8(grid->HoverText()), "甲辰年(龙)正月初一 2024-2-10");

    grid->SetHoverCellOn(&canvas.dc, -1);
    EXPECT_EQ(grid->HoverIndex(), -1);
    EXPECT_TRUE(grid->HoverText().empty());
}

// A top-level window that records what its grid tells it, with the grid's date at that moment.
class RecordingFrame : public wxFrame, public CalendarNotifyTarget {
public:
    RecordingFrame() : wxFrame(nullptr, wxID_ANY, "target") {}
    wxWindow* CalendarNotifyWindow() override { return this; }
    void OnCalendarNotify(int code, std::int32_t value) override
    {
        calls.push_back({code, value, grid != nullptr ? Text(grid->CurrentGregorianDate()) : "",
                         grid != nullptr ? grid->HoverIndex() : -2,
                         grid != nullptr ? grid->HoverText() : ""});
    }
    struct Call {
        int code;
        std::int32_t value;
        std::string gridDate;
        int hoverIndex;
        std::string hoverText;
    };
    MonthGrid* grid = nullptr;
    std::vector<Call> calls;
};

class GridMouseTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        target = new RecordingFrame;
        target->grid = grid.get();
        grid->SetNotifyTarget(target);
    }
    void TearDown() override
    {
        target->Destroy();
        wxTheApp->ProcessPendingEvents();
        GridTest::TearDown();
    }

    RecordingFrame* target = nullptr;
};

TEST_F(GridMouseTest, ALeftClickMovesTheGridAndPostsDateChangedThenClicked)
{
    grid->LeftButtonUp(X(20), Y(20));    // 2024-02-18
    EXPECT_TRUE(target->calls.empty());  // posted: nothing yet
    EXPECT_EQ(Text(grid->CurrentGregorianDate()), "2024-2-18");
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[0].code, kCalendarDateChanged);
    EXPECT_EQ(target->calls[0].value, 0);
    EXPECT_EQ(target->calls[1].code, kCalendarClicked);
    EXPECT_EQ(target->calls[1].value, 0);
    EXPECT_EQ(target->calls[0].gridDate, "2024-2-18");
    EXPECT_EQ(Text(grid->MarkedDate()), "2024-2-10");  // the grid never moves the mark

    // The current date again: still 3 then 1.
    target->calls.clear();
    grid->LeftButtonUp(X(20), Y(20));
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[0].code, kCalendarDateChanged);
    EXPECT_EQ(target->calls[1].code, kCalendarClicked);

    // Two changes before the target runs: both code-3 calls see the later date.
    target->calls.clear();
    grid->LeftButtonUp(X(3), Y(3));
    grid->LeftButtonUp(X(4), Y(4));
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(target->calls.size(), 4u);
    EXPECT_EQ(target->calls[0].gridDate, "2024-2-2");
    EXPECT_EQ(target->calls[2].gridDate, "2024-2-2");
}

TEST_F(GridMouseTest, ClicksOutsideTheMonthOrTheCellsDoNothing)
{
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{X(0), Y(0)}, {X(41), Y(41)}, {100, 10}, {100, 225}, {400, 100}}) {
        grid->LeftButtonUp(x, y);
        grid->RightButtonUp(x, y);
    }
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(target->calls.empty());
    EXPECT_EQ(Text(grid->CurrentGregorianDate()), "2024-2-10");
}

TEST_F(GridMouseTest, AClickOnADayTheGridRefusesStillPostsClicked)
{
    ASSERT_TRUE(grid->SetDate(1901, 2, 19, lunar::Notify::No));
    grid->LeftButtonUp(X(10), Y(10));  // 1901-02-07: in the month, before the span
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].code, kCalendarClicked);
    EXPECT_EQ(Text(grid->CurrentGregorianDate()), "1901-2-19");
}

TEST_F(GridMouseTest, RightClickSendsTheDayNumberAndChangesNothing)
{
    grid->RightButtonUp(X(20), Y(20));
    ASSERT_EQ(target->calls.size(), 1u);  // sent: already there
    EXPECT_EQ(target->calls[0].code, kCalendarRightClicked);
    EXPECT_EQ(target->calls[0].value, 45340);  // 2024-02-18
    EXPECT_EQ(Text(grid->CurrentGregorianDate()), "2024-2-10");
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(target->calls.size(), 1u);

    grid->SetDate(1901, 2, 19, lunar::Notify::No);
    grid->RightButtonUp(X(22), Y(22));  // 1901-02-19
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[1].value, 416);
}

TEST_F(GridMouseTest, HoveringSendsInMonthDaysOnceWithTheNewTextDrawn)
{
    grid->MouseMove(X(20), Y(20));
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].code, kCalendarHovered);
    EXPECT_EQ(target->calls[0].value, 45340);
    // The target runs after the new text is set and before the hover index moves on.
    EXPECT_EQ(platform::GbkToUtf8(target->calls[0].hoverText), "甲辰年(龙)正月初九 2024-2-18");
    EXPECT_EQ(target->calls[0].hoverIndex, -1);
    EXPECT_EQ(grid->HoverIndex(), 20);
    EXPECT_TRUE(grid->IsTracking());

    grid->MouseMove(X(20) + 10, Y(20) - 5);  // the same cell
    EXPECT_EQ(target->calls.size(), 1u);
    grid->MouseMove(X(0), Y(0));  // outside the month
    grid->MouseMove(100, 10);     // over the header
    grid->MouseMove(100, 225);    // over the footer
    EXPECT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(grid->HoverIndex(), -1);
    EXPECT_TRUE(grid->HoverText().empty());

    grid->MouseMove(X(12), Y(12));  // the marked day is reported too
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[1].value, 45332);
}

TEST_F(GridMouseTest, LeavingClearsTheHoverAndTheNextMoveTracksAgain)
{
    // A leave that no mouse move asked for changes nothing.
    grid->SetHoverCellOn(nullptr, 5);
    grid->MouseLeave();
    EXPECT_EQ(grid->HoverIndex(), 5);
    grid->SetHoverCellOn(nullptr, -1);

    grid->MouseMove(X(20), Y(20));
    grid->MouseLeave();
    EXPECT_EQ(grid->HoverIndex(), -1);
    EXPECT_TRUE(grid->HoverText().empty());
    EXPECT_FALSE(grid->IsTracking());
    grid->MouseMove(X(21), Y(21));
    EXPECT_TRUE(grid->IsTracking());
    EXPECT_EQ(grid->HoverIndex(), 21);
}

TEST_F(GridMouseTest, TheEventTableRoutesMouseEventsToTheHandlers)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "grid");
    auto* windowed = new MonthGrid;  // its window is a child of parent and goes with it
    windowed->SetMode(lunar::GridMode::Gregorian);
    windowed->SetNotifyTarget(target);
    target->grid = windowed;
    Rect rect{0, 30, 0, 0};
    ASSERT_TRUE(windowed->Create(rect, parent, 2046));
    EXPECT_EQ(rect, (Rect{0, 30, 365, 262}));
    EXPECT_EQ(windowed->GetId(), 2046);
    EXPECT_EQ(windowed->GetSize(), wxSize(365, 232));
    EXPECT_EQ(windowed->GetPosition(), wxPoint(0, 30));
    parent->Show();
    // The window painted itself.
    const wxImage image = ReadWindow(windowed);
    EXPECT_FALSE(MonthGrid::s_painting);
    EXPECT_EQ(PixelOf(image, 3, 3), kBar);
    EXPECT_EQ(PixelOf(image, 2, 52), kLine);
    EXPECT_EQ(CellFill(image, *windowed, 3), kCell);
    EXPECT_EQ(CellFill(image, *windowed, 0), kGrey);

    auto send = [windowed](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetEventObject(windowed);
        event.m_x = x;
        event.m_y = y;
        windowed->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_MOTION, X(20), Y(20));
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].code, kCalendarHovered);
    send(wxEVT_RIGHT_UP, X(21), Y(21));
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->calls[1].code, kCalendarRightClicked);
    send(wxEVT_LEFT_UP, X(22), Y(22));
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(target->calls.size(), 4u);
    EXPECT_EQ(target->calls[2].code, kCalendarDateChanged);
    EXPECT_EQ(target->calls[3].code, kCalendarClicked);
    EXPECT_EQ(target->calls[2].gridDate, "2024-2-20");
    send(wxEVT_LEAVE_WINDOW, 400, 400);
    EXPECT_EQ(windowed->HoverIndex(), -1);
    EXPECT_FALSE(windowed->IsTracking());
    // The pointer arriving on a cell without moving (a jump, a touch) hovers it as a move does.
    send(wxEVT_ENTER_WINDOW, X(23), Y(23));
    EXPECT_EQ(windowed->HoverIndex(), 23);
    EXPECT_TRUE(windowed->IsTracking());
    ASSERT_EQ(target->calls.size(), 5u);
    EXPECT_EQ(target->calls[4].code, kCalendarHovered);
    EXPECT_EQ(target->calls[4].value, MonthGrid::DayNumber(windowed->Cell(23).gregorian));

    // A second Create fails and leaves the window as it is.
    Rect again{5, 5, 0, 0};
    EXPECT_FALSE(windowed->Create(again, parent, 7));
    EXPECT_EQ(windowed->GetId(), 2046);

    target->grid = nullptr;
    delete parent;
}

TEST_F(GridTest, APaintDuringAnotherGridsPaintDrawsNothingAndALaterOneCatchesUp)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "grid");
    auto* windowed = new MonthGrid;
    Rect rect{0, 0, 0, 0};
    ASSERT_TRUE(windowed->Create(rect, parent, 2046));
    MonthGrid::s_painting = true;  // as if another grid were painting
    parent->Show();
    EXPECT_NE(PixelOf(ReadWindow(windowed), 3, 3), kBar);
    MonthGrid::s_painting = false;
    windowed->Refresh();
    EXPECT_EQ(PixelOf(ReadWindow(windowed), 3, 3), kBar);
    EXPECT_FALSE(MonthGrid::s_painting);
    delete parent;
}

// A shown grid whose header and footer bar are painted over before each step: only a repaint of
// the whole window puts the header back, while a hover change draws its cells and the footer.
TEST_F(GridTest, DateAndModeChangesRepaintTheWindowAndHoverChangesDrawOnlyTheirCells)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "grid");
    parent->SetClientSize(365, 232);
    auto* windowed = new MonthGrid;
    windowed->SetMode(lunar::GridMode::Gregorian);
    windowed->SetMarkedDate(Day(2024, 2, 10));
    Rect rect{0, 0, 0, 0};
    ASSERT_TRUE(windowed->Create(rect, parent, 2046));
    parent->Show();
    // A header pixel, and a footer pixel between the two footer texts.
    const wxPoint header(3, 3);
    const wxPoint footer(160, 216);
    const auto barsShown = [&](const wxImage& image) {
        return PixelOf(image, header.x, header.y) == kBar && PixelOf(image, footer.x, footer.y) == kBar;
    };
    const auto showsWithin = [windowed](const std::function<bool(const wxImage&)>& shows) {
        for (int i = 0; i < 20; ++i) {
            if (shows(ReadWindow(windowed)))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(showsWithin(barsShown));

    enum class Drawn { Nothing, CellsAndFooter, Everything };
    struct Row {
        const char* step;
        std::function<void()> run;
        Drawn drawn;
        int cell;  // a cell to look at afterwards, -1 for none
        wxColour fill;
    };
    const std::vector<Row> rows = {
        {"same date without notify",
         [=] { windowed->SetDate(2024, 2, 10, lunar::Notify::No); },
         Drawn::Nothing,
         -1,
         {}},
        {"same date with notify",
         [=] { windowed->SetDate(2024, 2, 10, lunar::Notify::Yes); },
         Drawn::Everything,
         -1,
         {}},
        {"refused date", [=] { windowed->SetDate(2024, 2, 30, lunar::Notify::Yes); }, Drawn::Nothing, -1, {}},
        {"another date",
         [=] { windowed->SetDate(2024, 2, 11, lunar::Notify::No); },
         Drawn::Everything,
         -1,
         {}},
        {"the mode it has",
         [=] { windowed->SetMode(lunar::GridMode::Gregorian); },
         Drawn::Everything,
         -1,
         {}},
        {"hover onto a day", [=] { windowed->MouseMove(X(20), Y(20)); }, Drawn::CellsAndFooter, 20, kHover},
        {"within the same day", [=] { windowed->MouseMove(X(20) + 9, Y(20)); }, Drawn::Nothing, 20, kHover},
        {"hover onto another", [=] { windowed->MouseMove(X(21), Y(21)); }, Drawn::CellsAndFooter, 20, kCell},
        {"over the header", [=] { windowed->MouseMove(100, 10); }, Drawn::CellsAndFooter, 21, kCell},
        {"over the header again", [=] { windowed->MouseMove(120, 10); }, Drawn::CellsAndFooter, -1, {}},
        {"onto a day and out of the window",
         [=] {
             windowed->MouseMove(X(20), Y(20));
             windowed->MouseLeave();
         },
         Drawn::CellsAndFooter, 20, kCell},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        {
            wxClientDC client(windowed);
            client.SetPen(*wxTRANSPARENT_PEN);
            client.SetBrush(wxBrush(kMagenta));
            client.DrawRectangle(header.x - 2, header.y - 2, 5, 5);
            client.DrawRectangle(footer.x - 2, footer.y - 2, 5, 5);
        }
        const wxImage before = ReadWindow(windowed);
        ASSERT_EQ(PixelOf(before, header.x, header.y), kMagenta);
        ASSERT_EQ(PixelOf(before, footer.x, footer.y), kMagenta);
        row.run();
        if (row.drawn == Drawn::Everything) {
            EXPECT_TRUE(showsWithin(barsShown));
            continue;
        }
        const wxImage image = ReadWindow(windowed);
        EXPECT_EQ(PixelOf(image, header.x, header.y), kMagenta);
        EXPECT_EQ(PixelOf(image, footer.x, footer.y), row.drawn == Drawn::CellsAndFooter ? kBar : kMagenta);
        if (row.cell >= 0) {
            EXPECT_EQ(CellFill(image, *windowed, row.cell), row.fill);
        }
    }
    delete parent;
}

// A target window deleted before the queue is worked off takes its posted codes with it.
int droppedTargetCalls = 0;

TEST_F(GridMouseTest, PostedNotificationsAreDroppedWithTheTargetWindow)
{
    struct ChildTarget : wxWindow, CalendarNotifyTarget {
        explicit ChildTarget(wxWindow* parent) : wxWindow(parent, wxID_ANY) {}
        wxWindow* CalendarNotifyWindow() override { return this; }
        void OnCalendarNotify(int, std::int32_t) override { ++droppedTargetCalls; }
    };
    auto* child = new ChildTarget(target);
    MonthGrid other;
    other.SetMode(lunar::GridMode::Gregorian);
    other.SetNotifyTarget(child);
    other.LeftButtonUp(X(20), Y(20));
    delete child;
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(droppedTargetCalls, 0);
    EXPECT_EQ(Text(other.CurrentGregorianDate()), "2024-2-18");

    // The same target kept alive hears both codes.
    auto* kept = new ChildTarget(target);
    MonthGrid second;
    second.SetMode(lunar::GridMode::Gregorian);
    second.SetNotifyTarget(kept);
    second.LeftButtonUp(X(20), Y(20));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(droppedTargetCalls, 2);
}

TEST_F(GridMouseTest, ATargetWithoutANativeWindowHearsNothing)
{
    struct Unmade : CalendarNotifyTarget {
        wxWindow* CalendarNotifyWindow() override { return &window; }
        void OnCalendarNotify(int, std::int32_t) override { ++calls; }
        wxWindow window;
        int calls = 0;
    } unmade;
    MonthGrid other;
    other.SetMode(lunar::GridMode::Gregorian);
    other.SetNotifyTarget(&unmade);
    other.MouseMove(X(20), Y(20));
    other.RightButtonUp(X(20), Y(20));
    other.LeftButtonUp(X(20), Y(20));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(unmade.calls, 0);
    EXPECT_EQ(Text(other.CurrentGregorianDate()), "2024-2-18");
}

}  // namespace
}  // namespace lunar
