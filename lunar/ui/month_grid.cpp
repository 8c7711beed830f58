/*
 * Lays out 42 consecutive days around a current date, paints them, and turns mouse input into date
 * changes and notifications. A date or mode change goes through BuildCells, which refills the
 * cells and the term text, and then asks for a repaint; the painters and hit tests read what it
 * left. Hover changes take a shorter path: they redraw the affected cells and the footer directly,
 * without a full paint. Clicks and date changes reach the notify target through its window's event
 * queue, while hovers and right clicks call it at once, in the middle of the grid's own work.
 */
#include "lunar/ui/month_grid.h"

#include "lunar/calendar_text.h"
#include "lunar/lunar_names.h"
#include "lunar/solar_terms.h"
#include "lunar/ui/buffered_dc.h"
#include "platform/local_clock.h"
#include "platform/ole_date.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <set>

namespace lunar {

namespace {

// Fixed colours of the cells and bars, colour values 0x00BBGGRR.
constexpr platform::Colour kOutOfMonthFill = 0x00D6D9D3;
constexpr platform::Colour kBlack = 0x00000000;
constexpr platform::Colour kWhite = 0x00FFFFFF;
// The bytes run blue, green, red from the high end: here blue 0xE5, green 0xFD, red 0x02.
constexpr platform::Colour kWeekendNameColour = 0x00E5FD02;
constexpr platform::Colour kLunarNameColour = 0x000000FF;
constexpr platform::Colour kMarkedLunarNameColour = 0x00FF003C;
constexpr platform::Colour kHoveredLunarNameColour = 0x00FFFF00;

// Six rows are needed because a month of 31 days that starts on a Sunday has 6 days before it and
// so takes 37 cells, two more than five rows hold.
constexpr int kCellCount = 42;
constexpr int kColumns = 7;
constexpr int kRows = 6;
// Pixels between the day number and the cell's bottom line, and the lunar name and its top line.
constexpr int kCellTextInset = 3;
// Pixels between each footer text and the footer's side.
constexpr int kFooterTextInset = 5;
// The longest name a window class may have, in bytes.
constexpr std::size_t kMaxClassNameBytes = 255;

// The set is built on the first call, so it can be used from any static initialisation.
// std::less<> lets find take a string_view without making a string.
std::set<std::string, std::less<>>& CalendarClasses()
{
    static std::set<std::string, std::less<>> classes;
    return classes;
}

// The date of the program's local clock; a cleared date when the clock holds none.
LunarDate Today()
{
    LunarDate today;
    today.Clear();
    if (const auto parts = platform::SplitDate(platform::CurrentLocalDateTime())) {
        today.Set(static_cast<std::uint16_t>(parts->year), static_cast<std::uint16_t>(parts->month),
                  static_cast<std::uint16_t>(parts->day), 0);
    }
    return today;
}

// Clears s_painting when a full paint ends, also when it is left by an exception, so that one
// failed paint does not stop every grid of the process from painting again.
class PaintingFlag {
public:
    // The destructor clears the flag rather than restoring an earlier value, so a PaintingFlag may
    // be made only after s_painting was found false, as OnPaint does. A nested one would clear the
    // flag too early.
    PaintingFlag() { MonthGrid::s_painting = true; }
    ~PaintingFlag() { MonthGrid::s_painting = false; }
    PaintingFlag(const PaintingFlag&) = delete;
    PaintingFlag& operator=(const PaintingFlag&) = delete;
};

}  // namespace

bool RegisterCalendarClass(std::string_view name)
{
    auto& classes = CalendarClasses();
    // The lookup comes before the checks, so registering a known name again, as each new grid
    // does, changes nothing and cannot throw CalendarClassError.
    if (classes.find(name) != classes.end())
        return true;
    if (name.empty() || name.size() > kMaxClassNameBytes) {
        throw CalendarClassError("the window class cannot be registered");
    }
    // The set stores its own copy of the name; the caller's characters need not outlive the call.
    classes.emplace(name);
    return true;
}

bool IsCalendarClassRegistered(std::string_view name)
{
    const auto& classes = CalendarClasses();
    return classes.find(name) != classes.end();
}

bool MonthGrid::s_painting = false;

// clang-format off
wxBEGIN_EVENT_TABLE(MonthGrid, wxWindow)
    EVT_PAINT(MonthGrid::OnPaint)
    EVT_LEFT_UP(MonthGrid::OnLButtonUp)
    EVT_MOTION(MonthGrid::OnMouseMove)
    // The pointer can arrive without a move (a jump, a touch screen): its arrival is a move.
    EVT_ENTER_WINDOW(MonthGrid::OnMouseMove)
    EVT_RIGHT_UP(MonthGrid::OnRButtonUp)
    // Window creation keeps the default handling.
    EVT_LEAVE_WINDOW(MonthGrid::OnMouseLeave)
wxEND_EVENT_TABLE()
    // clang-format on

    MonthGrid::MonthGrid()
{
    // The dates are cleared before SetDate runs below, because with Notify::No it compares against
    // m_gregorianDate and returns early on a match.
    m_lunarDate.Clear();
    m_gregorianDate.Clear();
    m_markedDate.Clear();
    for (GridCell& cell : m_cells) {
        cell.gregorian.Clear();
        cell.lunar.Clear();
    }
    RegisterCalendarClass(kCalendarClassName);
    // The mode has to be settled before SetDate, since BuildCells reads it to choose which month
    // to lay out.
    m_gregorianMode = false;
    m_notifyTarget = nullptr;
    const LunarDate today = Today();
    // When the clock gave no date, the cleared month is refused here and the grid starts without a
    // current date, with its cells still cleared.
    SetDate(today.year, today.month, today.day, Notify::No);
    m_markedDate.Set(0, 0, 0, 0);
    m_tracking = false;
    m_hoverIndex = -1;
}

MonthGrid::~MonthGrid() = default;

bool MonthGrid::Create(Rect& rect, wxWindow* parent, int childId)
{
    // The size is written before the checks, so the caller gets it even when Create fails. With
    // the initial metrics a left of 10 gives a right of 375, and a top of 10 a bottom of 242.
    rect.right = rect.left + GetGridWidth();
    rect.bottom = rect.top + GetGridHeight();
    if (parent == nullptr || GetHandle() != nullptr || !IsCalendarClassRegistered(kCalendarClassName)) {
        return false;
    }
    // What the window class gives: no background erase, full repaint on resize, arrow cursor.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, childId, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                          wxFULL_REPAINT_ON_RESIZE, wxEmptyString)) {
        return false;
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Update();
    return true;
}

bool MonthGrid::SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, Notify notify)
{
    // The month is tested first so that GregorianMonthLength is reached only with 1 to 12.
    // 1901-02-18 is refused, 1901-02-19 is the first date taken and 2048-12-31 the last.
    if (month < 1 || month > 12 || year > 2048 || CompareDates(year, month, day, 1901, 2, 19) < 0 ||
        day < 1 || day > GregorianMonthLength(year, month)) {
        return false;
    }
    // The shortcut is limited to Notify::No: a click on the day that is already current must still
    // post its date change. It can skip BuildCells because SetMode rebuilds the cells by itself.
    if (notify == Notify::No && year == m_gregorianDate.year && month == m_gregorianDate.month &&
        day == m_gregorianDate.day) {
        return true;
    }
    m_gregorianDate.Set(year, month, day, 0);
    std::uint16_t lunarYear = 0;
    std::uint16_t lunarMonth = 0;
    std::uint16_t lunarDay = 0;
    std::uint8_t leap = 0;
    GregorianToLunar(year, month, day, lunarYear, lunarMonth, lunarDay, leap);
    m_lunarDate.Set(lunarYear, lunarMonth, lunarDay, leap);
    // Both current dates must be in place by now: the layout starts from one or the other
    // depending on the mode, and IsInMonth compares against them.
    BuildCells();
    if (notify == Notify::Yes)
        PostNotify(kCalendarDateChanged, 0);
    InvalidateWindow();
    return true;
}

bool MonthGrid::SetLunarDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint8_t leap,
                             Notify notify)
{
    if (year < 1901 || year > 2049 || month < 1 || month > 12)
        return false;
    // This has to come before the day check, which looks up the length of the leap or the plain
    // month by this flag. In a year whose leap month is 4, month 5 with the flag set is treated as
    // plain month 5.
    if (LeapMonthOf(year) != static_cast<std::int16_t>(month))
        leap = 0;
    if (day < 1 || day > LunarDaysOfMonth(year, month, leap))
        return false;
    std::uint16_t gregorianYear = 0;
    std::uint16_t gregorianMonth = 0;
    std::uint16_t gregorianDay = 0;
    if (!LunarToGregorian(year, month, day, leap, gregorianYear, gregorianMonth, gregorianDay)) {
        return false;
    }
    // SetDate applies its own limits again, so a lunar date that falls after 2048 in the Gregorian
    // calendar is refused even though year 2049 passes the first test.
    return SetDate(gregorianYear, gregorianMonth, gregorianDay, notify);
}

void MonthGrid::SetMode(GridMode mode)
{
    m_gregorianMode = mode == GridMode::Gregorian;
    BuildCells();
    InvalidateWindow();
}

void MonthGrid::SetNotifyTarget(CalendarNotifyTarget* target)
{
    if (target != nullptr)
        m_notifyTarget = target;
}

// Finds the first day of the displayed month, steps back to the Monday on or before it, then walks
// forward one day per cell. Must be called after every change of the current date or the mode.
void MonthGrid::BuildCells()
{
    // A grid without a current date keeps its cleared cells and empty term text.
    if (m_gregorianDate.month == 0)
        return;

    std::uint16_t year = m_gregorianDate.year;
    std::uint16_t month = m_gregorianDate.month;
    std::uint16_t day = 1;
    if (!m_gregorianMode) {
        if (!LunarToGregorian(m_lunarDate.year, m_lunarDate.month, 1, m_lunarDate.leap, year, month, day)) {
            // Lunar 1901 months 1 and 2 start before the conversion's search can: day 1 of the
            // current lunar month lies (lunar day - 1) days before the current date.
            year = m_gregorianDate.year;
            month = m_gregorianDate.month;
            day = m_gregorianDate.day;
            // Lunar day 1 steps by 0. For 1901-02-25, lunar day 7, the step is -6 and gives
            // 1901-02-19.
            StepDays(year, month, day, 1 - static_cast<std::int32_t>(m_lunarDate.day));
        }
    }
    // WeekdayOf has to count Monday as 1 and Sunday as 7 for this to land on a Monday. 1 May 2024
    // is a Wednesday, so the step is 1 - 3 = -2 and cell 0 becomes 29 April.
    StepDays(year, month, day, 1 - static_cast<std::int32_t>(WeekdayOf(year, month, day)));

    // The loop appends to the text, so the terms of the previous layout must go first.
    m_termText.clear();
    for (int i = 0; i < kCellCount; ++i) {  // [0, 41]
        GridCell& cell = m_cells[static_cast<std::size_t>(i)];
        if (i > 0)
            StepDays(year, month, day, 1);
        cell.gregorian.Set(year, month, day, 0);
        std::uint16_t lunarYear = 0;
        std::uint16_t lunarMonth = 0;
        std::uint16_t lunarDay = 0;
        std::uint8_t leap = 0;
        // The layout can run past the conversion's span. In Gregorian mode December 2048 starts at
        // 30 November and ends at 10 January 2049, and the ten January cells get a cleared lunar
        // date.
        if (GregorianToLunar(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) {
            cell.lunar.Set(lunarYear, lunarMonth, lunarDay, leap);
        } else {
            cell.lunar.Clear();
        }
        cell.solarTerm = SolarTermOf(year, month, day);
        // Neighbouring months' days keep their term in the cell but are left out of the footer
        // text.
        if (cell.solarTerm != 0 && IsInMonth(cell.gregorian.month, cell.lunar.month, cell.lunar.leap)) {
            // The lunar day name, then the term's; a day without a lunar date (February 1901)
            // lists the term alone.
            char dayName[kLunarNameBufferSize] = {};
            char termName[kLunarNameBufferSize] = {};
            LunarDayName(cell.lunar.day, dayName);
            SolarTermName(cell.solarTerm, termName);
            if (!m_termText.empty())
                m_termText += "  ";
            m_termText += dayName;
            m_termText += termName;
        }
    }
}

bool MonthGrid::IsInMonth(int gregorianMonth, int lunarMonth, std::uint8_t leap) const
{
    if (m_gregorianDate.month == 0)
        return false;
    // The month number is enough without the year, because 42 consecutive days cannot hold the
    // same month of two years.
    if (m_gregorianMode)
        return gregorianMonth == m_gregorianDate.month;
    // The leap flag separates a month from the leap month of the same number, which can lie next
    // to it in the grid.
    return lunarMonth == m_lunarDate.month && leap == m_lunarDate.leap;
}

bool MonthGrid::IsCellInMonth(int index) const
{
    // Callers may pass -1 or any other index; the check keeps the unchecked array access below in
    // range.
    if (index < 0 || index >= kCellCount)
        return false;
    const GridCell& cell = m_cells[static_cast<std::size_t>(index)];
    return IsInMonth(cell.gregorian.month, cell.lunar.month, cell.lunar.leap);
}

// With the initial metrics index 9 is column 2, row 1, which gives left 104, top 52, right 157,
// bottom 85. The index is not checked here.
Rect MonthGrid::GetCellRect(int index) const
{
    const int column = index % kColumns;  // [0, 6]
    const int row = index / kColumns;     // [0, 5]
    const int left = m_originX + column * m_cellWidth;
    const int top = m_originY + m_barHeight + row * m_cellHeight;
    return Rect{left, top, left + m_cellWidth + 1, top + m_cellHeight + 1};
}

// With the initial metrics this is 0, 212, 365, 232; its top row of pixels is also the bottom line
// of the last cell row.
Rect MonthGrid::GetFooterRect() const
{
    const int top = m_originY + m_barHeight + kRows * m_cellHeight;
    return Rect{m_originX, top, m_originX + kColumns * m_cellWidth + 1, top + m_barHeight};
}

// Cells overlap by one pixel, so the lowest index wins on a shared line: x 52 in the first row is
// inside cells 0 and 1 and gives 0. The header gives -1, as does the footer below its top line.
int MonthGrid::HitTest(int x, int y) const
{
    for (int i = 0; i < kCellCount; ++i) {
        if (GetCellRect(i).Contains(x, y))
            return i;
    }
    return -1;
}

int MonthGrid::GetGridWidth() const
{
    return kColumns * m_cellWidth + 2 * m_originX + 1;
}

int MonthGrid::GetGridHeight() const
{
    // Twice three cell rows, one margin and one bar: 2 * (96 + 0 + 20) = 232. The 3 is half of
    // kRows and must change with it.
    return 2 * (3 * m_cellHeight + m_originY + m_barHeight);
}

std::int32_t MonthGrid::DayNumber(const LunarDate& gregorian)
{
    const auto date = platform::MakeDate(gregorian.year, gregorian.month, gregorian.day);
    // A date that cannot be made gives 0, which is also the number of 1899-12-30 itself.
    return date ? platform::WholeDays(*date) : 0;
}

std::string MonthGrid::DayNumberText(const LunarDate& gregorian)
{
    if (gregorian.day == 1)
        return std::to_string(gregorian.month) + ".1";
    return std::to_string(gregorian.day);
}

std::string MonthGrid::LunarLineText(const LunarDate& lunar)
{
    // A cleared date (day 0) gets the empty text from the day-name table.
    char name[kLunarNameBufferSize] = {};
    if (lunar.day == 1) {
        LunarMonthName(lunar.month, lunar.leap, name);
    } else {
        LunarDayName(lunar.day, name);
    }
    return name;
}

// Asked anew for each notification, since the target's window may be created or destroyed between
// two of them.
bool MonthGrid::CanNotify() const
{
    if (m_notifyTarget == nullptr)
        return false;
    const wxWindow* window = m_notifyTarget->CalendarNotifyWindow();
    return window != nullptr && window->GetHandle() != nullptr && !window->IsBeingDeleted();
}

void MonthGrid::PostNotify(int code, std::int32_t value)
{
    if (!CanNotify())
        return;
    // The lambda holds the target itself, not the grid, so a code already queued still goes to
    // this target when SetNotifyTarget names another one, and does not touch the grid.
    CalendarNotifyTarget* target = m_notifyTarget;
    // Queued on the target's window: it arrives after the current handler returns, in posting
    // order, and is dropped with the window if that goes first.
    m_notifyTarget->CalendarNotifyWindow()->CallAfter(
        [target, code, value] { target->OnCalendarNotify(code, value); });
}

// The target runs inside this call and may call back into the grid, so callers must expect the
// cells and dates to have changed when it returns.
void MonthGrid::SendNotify(int code, std::int32_t value)
{
    if (!CanNotify())
        return;
    m_notifyTarget->OnCalendarNotify(code, value);
}

void MonthGrid::InvalidateWindow()
{
    // The state can change before Create, first of all in the constructor, when there is no native
    // window to refresh.
    if (GetHandle() != nullptr)
        Refresh(true);
}

namespace {

// A painter handed no usable DC has nothing to draw on and makes no drawing objects.
bool CanDrawOn(const wxDC* dc)
{
    return dc != nullptr && dc->IsOk();
}

}  // namespace

void MonthGrid::DrawHeader(wxDC* dc)
{
    if (!CanDrawOn(dc))
        return;
    BufferedDC out(dc);
    out.SetPen(m_lineColor, 1, kPenSolid);
    out.SetBrush(m_barColor, kBrushSolid, kHatchHorizontal);
    out.Rectangle(m_originX, m_originY, m_originX + kColumns * m_cellWidth + 1, m_originY + m_barHeight);
    out.SetDefaultFont();
    out.SetTextColour(kWhite);
    for (int k = 0; k < kColumns; ++k) {  // [0, 6], Monday first
        // The colour is set once at Saturday and stays in force for Sunday, the last column.
        if (k == 5)
            out.SetTextColour(kWeekendNameColour);
        const Rect text{m_originX + k * m_cellWidth, m_originY, m_originX + (k + 1) * m_cellWidth,
                        m_originY + m_barHeight};
        out.DrawText(WeekdayHeaderNames[static_cast<std::size_t>(k)], text,
                     kTextCenter | kTextVCenter | kTextSingleLine);
    }
    out.RemoveDC();
}

void MonthGrid::DrawGrid(wxDC* dc)
{
    if (!CanDrawOn(dc))
        return;
    BufferedDC out(dc);
    const int x0 = m_originX;
    const int y0 = m_originY + m_barHeight;
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    out.SetBrush(m_cellColor, kBrushSolid, kHatchHorizontal);
    out.SetPen(m_lineColor, 1, kPenSolid);
    out.Rectangle(x0, y0, x0 + kColumns * w + 1, y0 + kRows * h + 1);
    for (int k = 0; k <= kRows; ++k) {  // y 20, 52, .., 212
        out.MoveTo(x0, y0 + k * h);
        out.LineTo(x0 + kColumns * w + 1, y0 + k * h);
    }
    for (int k = 0; k <= kColumns; ++k) {  // x 0, 52, .., 364
        out.MoveTo(x0 + k * w, y0);
        out.LineTo(x0 + k * w, y0 + kRows * h + 1);
    }
    // The cells go on the same drawing surface as the lines, after them, because each cell fills
    // its whole rectangle and redraws its own outline. The hovered look is left to PaintWindow.
    for (int i = 0; i < kCellCount; ++i)
        DrawCell(out.DrawingDc(), i, CellLook::Normal);
    out.RemoveDC();
}

void MonthGrid::DrawFooter(wxDC* dc)
{
    if (!CanDrawOn(dc))
        return;
    BufferedDC out(dc);
    Rect rect = GetFooterRect();
    out.SetPen(m_lineColor, 1, kPenSolid);
    out.SetBrush(m_barColor, kBrushSolid, kHatchHorizontal);
    out.Rectangle(rect);
    out.SetDefaultFont();
    out.SetTextColour(kWhite);
    // The two insets are applied in turn to one rectangle: the term text is laid out in x 5 to
    // 365, the hover text in x 5 to 360.
    rect.left += kFooterTextInset;
    out.DrawText(m_termText, rect, kTextLeft | kTextVCenter | kTextSingleLine);
    rect.right -= kFooterTextInset;
    out.DrawText(m_hoverText, rect, kTextRight | kTextVCenter | kTextSingleLine);
    out.RemoveDC();
}

void MonthGrid::DrawCell(wxDC* dc, int index, CellLook look)
{
    if (index < 0 || index >= kCellCount || !CanDrawOn(dc))
        return;
    BufferedDC out(dc);
    const GridCell& cell = m_cells[static_cast<std::size_t>(index)];
    const LunarDate& g = cell.gregorian;
    const LunarDate& l = cell.lunar;
    const Rect rect = GetCellRect(index);
    out.SetPen(m_lineColor, 1, kPenSolid);

    platform::Colour fill = m_cellColor;
    platform::Colour dayColour = kBlack;
    platform::Colour nameColour = kLunarNameColour;
    // The order of the tests sets the priority: a day outside the month is grey even when marked
    // or hovered, and the marked day keeps its look under the pointer.
    if (!IsInMonth(g.month, l.month, l.leap)) {
        fill = kOutOfMonthFill;
    } else if (g.Equals(m_markedDate)) {
        fill = m_markedColor;
        nameColour = kMarkedLunarNameColour;
    } else if (look == CellLook::Hovered) {
        fill = m_hoverColor;
        dayColour = kWhite;
        nameColour = kHoveredLunarNameColour;
    }
    out.SetBrush(fill, kBrushSolid, kHatchHorizontal);
    // The whole rectangle is filled and outlined, which wipes the previous look, so a cell can be
    // redrawn alone. Its border pixels are shared with the neighbours and have the same line
    // colour there.
    out.Rectangle(rect);

    // A cell without a date (a grid that has no current date) shows no texts.
    if (g.month != 0) {
        out.SetTextColour(dayColour);
        out.DrawText(DayNumberText(g), Rect{rect.left, rect.top, rect.right, rect.bottom - kCellTextInset},
                     kTextCenter | kTextBottom | kTextSingleLine);
        out.SetTextColour(nameColour);
        out.DrawText(LunarLineText(l), Rect{rect.left, rect.top + kCellTextInset, rect.right, rect.bottom},
                     kTextCenter | kTextTop | kTextSingleLine);
    }
    out.Flush();
    out.RemoveDC();
}

void MonthGrid::PaintWindow(wxDC& dc)
{
    const int width = GetGridWidth();
    const int height = GetGridHeight();
    {
        wxMemoryDC memory(&dc);
        wxBitmap bitmap(width, height, dc);
        memory.SelectObject(bitmap);
        DrawHeader(&memory);
        DrawGrid(&memory);
        DrawFooter(&memory);
        dc.Blit(0, 0, width, height, &memory, 0, 0);
        // The bitmap is declared after the memory DC and so is destroyed before it; it must be
        // deselected first, because a bitmap may not be destroyed while a DC still holds it.
        memory.SelectObject(wxNullBitmap);
    }
    // This has to follow the copy, which would otherwise cover the hovered cell with the normal
    // look drawn by DrawGrid.
    if (m_hoverIndex >= 0 && m_hoverIndex < kCellCount) {
        DrawCell(&dc, m_hoverIndex, CellLook::Hovered);
    }
}

void MonthGrid::SetHoverCell(int index)
{
    // Mouse moves within one cell end here, before a client DC is made.
    if (index != -1 && index == m_hoverIndex)
        return;
    if (GetHandle() == nullptr) {
        // Without a window nothing is drawn, but the hover text, the index and the notification
        // are handled as usual.
        SetHoverCellOn(nullptr, index);
        return;
    }
    wxClientDC dc(this);
    SetHoverCellOn(&dc, index);
}

// On a move from cell 9 to cell 10, 10 is drawn hovered, the footer is updated, the target is
// told, and then 9 is drawn normal. m_hoverIndex changes last because it names the old cell until
// then.
void MonthGrid::SetHoverCellOn(wxDC* dc, int index)
{
    if (index != -1 && index == m_hoverIndex)
        return;
    if (index == -1) {
        if (m_hoverIndex != -1)
            DrawCell(dc, m_hoverIndex, CellLook::Normal);
        m_hoverText.clear();
        DrawFooter(dc);
        m_hoverIndex = -1;
        return;
    }
    if (IsCellInMonth(index)) {
        const LunarDate& day = m_cells[static_cast<std::size_t>(index)].gregorian;
        DrawCell(dc, index, CellLook::Hovered);
        FormatCalendarText(day.year, day.month, day.day, DefaultCalendarFormat, m_hoverText);
        DrawFooter(dc);
        // Sent after the new cell and footer are drawn, so the target runs with HoverText already
        // new, while HoverIndex still gives the previous cell.
        SendNotify(kCalendarHovered, DayNumber(day));
    } else {
        m_hoverText.clear();
    }
    if (m_hoverIndex != -1)
        DrawCell(dc, m_hoverIndex, CellLook::Normal);
    // Needed for a cell outside the month, whose branch clears the text without drawing the
    // footer.
    DrawFooter(dc);
    // Cells outside the month are recorded too, so further moves inside one return at the top.
    m_hoverIndex = index;
}

void MonthGrid::MouseMove(int x, int y)
{
    // Over the header, or the footer below its top line, HitTest gives -1, which removes the hover
    // although the pointer is still in the window.
    SetHoverCell(HitTest(x, y));
    // Leave notifications come by themselves; the flag records that one is expected.
    if (!m_tracking)
        m_tracking = true;
}

void MonthGrid::MouseLeave()
{
    // A leave only counts when it was asked for by a mouse move over the grid.
    if (!m_tracking)
        return;
    // The hover index must still be the old one here, because it tells which cell to redraw as
    // normal.
    SetHoverCell(-1);
    m_tracking = false;
    m_hoverIndex = -1;
}

void MonthGrid::LeftButtonUp(int x, int y)
{
    const int index = HitTest(x, y);
    if (index == -1 || !IsCellInMonth(index))
        return;
    // Taken as a copy because SetDate refills m_cells.
    const LunarDate day = m_cells[static_cast<std::size_t>(index)].gregorian;
    // The result is not needed: in a Gregorian February 1901 the 10th is an in-month day that
    // SetDate refuses, and the click is still posted, without a date change before it.
    SetDate(day.year, day.month, day.day, Notify::Yes);
    PostNotify(kCalendarClicked, 0);
}

void MonthGrid::RightButtonUp(int x, int y)
{
    const int index = HitTest(x, y);
    if (index == -1 || !IsCellInMonth(index))
        return;
    // The current date does not move on a right click, so the day travels with the code as its day
    // number.
    SendNotify(kCalendarRightClicked, DayNumber(m_cells[static_cast<std::size_t>(index)].gregorian));
}

void MonthGrid::OnPaint(wxPaintEvent& /*event*/)
{
    // A paint that comes while another grid paints draws nothing; a later paint catches up.
    if (s_painting)
        return;
    // Declared before the paint DC, so it is destroyed after it, and the flag stays set until the
    // DC has finished.
    const PaintingFlag painting;
    wxPaintDC dc(this);
    PaintWindow(dc);
}

void MonthGrid::OnLButtonUp(wxMouseEvent& event)
{
    LeftButtonUp(event.GetX(), event.GetY());
    event.Skip();
}

void MonthGrid::OnMouseMove(wxMouseEvent& event)
{
    // Serves both motion and arrival in the window, so a pointer that appears over a cell sets the
    // hover without moving further.
    MouseMove(event.GetX(), event.GetY());
    event.Skip();
}

void MonthGrid::OnRButtonUp(wxMouseEvent& event)
{
    RightButtonUp(event.GetX(), event.GetY());
    event.Skip();
}

void MonthGrid::OnMouseLeave(wxMouseEvent& /*event*/)
{
    MouseLeave();
}

}  // namespace lunar
