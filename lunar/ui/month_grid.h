// MonthGrid: the calendar component's month grid window. It shows one month as six rows of seven
// day cells, Monday first, between a header bar with the weekday names and a footer bar with the
// solar terms of the month (left) and the text of the hovered day (right). As a Gregorian month
// grid it shows the Gregorian month of its current date, as a lunar month grid the lunar month (or
// leap month) of it; either way it holds 42 consecutive days starting on a Monday, and only the
// days of the displayed month (the in-month days) take clicks and are reported.
//
// The grid reports to its notify target with CalendarNotify (see CalendarNotifyTarget below).
//
// Two-step creation: the object holds its whole state from construction (today's date, lunar
// mode); its window exists only after Create. Every operation works without a window, which is how
// the state is tested; the event handlers only turn events into calls of the plain operations
// (SetDate, MouseMove, LeftButtonUp, RightButtonUp, MouseLeave, PaintWindow).
//
// The grid may be a member of its parent's owner (the host dialog embeds it): its destructor runs
// before the owner's window base and takes the grid window out of the parent's children, so the
// parent never deletes it.
#pragma once

#include "lunar/lunar_date.h"
#include "lunar/ui/drawing_descriptions.h"
#include "platform/colour.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lunar {

// ---------------------------------------------------------------------------------------------
// CalendarNotify: what the component's grids tell their notify target.
//
// code                     value               delivery
// 1 kCalendarClicked       0                   posted: after the current handler returns
// 2 kCalendarHovered       day number          sent: the target runs before the grid goes on
// 3 kCalendarDateChanged   0                   posted
// 4 kCalendarRightClicked  day number          sent
//
// Code 1: a left-button release on an in-month day; the grid has already moved to that day (and
// posted code 3 before code 1 when it took the date). Code 2: the mouse moved onto an in-month
// day. Code 3: the grid's date was set with notification. Code 4: a right-button release on an
// in-month day. Codes 1 and 3 carry no date: the target reads the grid's CurrentGregorianDate and
// CurrentLunarDate when it handles them (two changes before it runs give two code-3 calls that both
// see the later date). The day number is the whole DATE of the day, the days since 1899-12-30
// (1901-02-19 gives 416); platform::DATE(value) turns it back into a date.
// ---------------------------------------------------------------------------------------------
enum CalendarNotifyCode : int {
    kCalendarClicked = 1,
    kCalendarHovered = 2,
    kCalendarDateChanged = 3,
    kCalendarRightClicked = 4,
};

// The receiver of a grid's CalendarNotify: the unit window, the drop-down date box. Implement both
// functions; the grid keeps a plain pointer and never owns the target.
//
// Delivery happens only while CalendarNotifyWindow() returns a window whose native window exists
// (created and not being deleted); otherwise the grid sends and posts nothing and does everything
// else as usual. Posted codes are queued on that window and are dropped if the window is destroyed
// before they arrive; the target object must therefore live as long as its window (normally the
// target is that window itself). Posted codes arrive through the window's event queue (wx's pending
// events: the next event-loop pass, or wxTheApp->ProcessPendingEvents() in a test).
class CalendarNotifyTarget {
public:
    virtual wxWindow* CalendarNotifyWindow() = 0;
    virtual void OnCalendarNotify(int code, std::int32_t value) = 0;

protected:
    ~CalendarNotifyTarget() = default;
};

// One displayed day.
struct GridCell {
    LunarDate gregorian;          // leap flag 0
    LunarDate lunar;              // cleared when the day lies outside 1901-02-19 .. 2048-12-31
    std::uint16_t solarTerm = 0;  // 1..24, 0 for none
};

// ---------------------------------------------------------------------------------------------
// The grid's window class, kept in a process-wide registry of ours. The class gives every grid
// window an arrow cursor, no background erase (the grid paints every pixel) and a full repaint
// on resize. A grid window is created only with a registered class.
// ---------------------------------------------------------------------------------------------
inline constexpr std::string_view kCalendarClassName = "CCalendar";

// Thrown when a window class cannot be registered (a name that is empty or longer than 255
// bytes); the grid's constructor lets it through.
class CalendarClassError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registers the class once: true when it is registered already or now; throws CalendarClassError
// when it cannot be.
bool RegisterCalendarClass(std::string_view name);
bool IsCalendarClassRegistered(std::string_view name);

// The weekday names of the header, Monday first, GBK, 6 bytes each.
inline constexpr std::array<std::string_view, 7> WeekdayHeaderNames = {
    "\xd0\xc7\xc6\xda\xd2\xbb",  // 星期一
    "\xd0\xc7\xc6\xda\xb6\xfe",  // 星期二
    "\xd0\xc7\xc6\xda\xc8\xfd",  // 星期三
    "\xd0\xc7\xc6\xda\xcb\xc4",  // 星期四
    "\xd0\xc7\xc6\xda\xce\xe5",  // 星期五
    "\xd0\xc7\xc6\xda\xc1\xf9",  // 星期六
    "\xd0\xc7\xc6\xda\xc8\xd5",  // 星期日
};
static_assert(WeekdayHeaderNames.size() == 7);

// Whether a date change tells the notify target (code 3).
enum class Notify : bool { No, Yes };
// What the grid displays: the lunar month of its date, or the Gregorian month.
enum class GridMode : bool { Lunar, Gregorian };
// How a cell is drawn when it is neither outside the month nor marked.
enum class CellLook : bool { Normal, Hovered };

class MonthGrid : public wxWindow {
public:
    // Today's date (the date of the program's local clock) in lunar mode, no notify target,
    // nothing marked or hovered, no window.
    MonthGrid();
    ~MonthGrid() override;

    // Creates the window at (rect.left, rect.top) in parent with child id childId; rect.right and
    // rect.bottom are set to the grid's full bounds first. Paints at once. False when the window
    // cannot be made (no parent, already created, class not registered); the object keeps its
    // state either way.
    virtual bool Create(Rect& rect, wxWindow* parent, int childId);

    // Moves the grid to a Gregorian date. Refuses (false, nothing changes, nothing is posted or
    // repainted) month 0 or above 12, a year above 2048, a date before 1901-02-19 and a day outside
    // the month. With Notify::No, the date already shown returns true and does nothing. Otherwise
    // sets both current dates, rebuilds the cells, posts code 3 with Notify::Yes, repaints the
    // window, and returns true. The marked date and the hover stay.
    bool SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, Notify notify);
    // Moves the grid to a lunar date: refuses a year outside 1901..2049, a month outside 1..12, a
    // day outside the (leap) month and every date the conversion cannot reach (lunar 1901-02-19 ..
    // lunar 2048-11-27 is the span); a leap flag the month does not have is dropped. Then SetDate.
    bool SetLunarDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint8_t leap,
                      Notify notify);
    // Gregorian or lunar month grid; rebuilds and repaints, also when the mode stays.
    void SetMode(GridMode mode);
    // A null target is ignored: once set, the target cannot be cleared.
    void SetNotifyTarget(CalendarNotifyTarget* target);

    // Lays out the 42 cells and m_termText for the current date and mode; draws and sends nothing.
    void BuildCells();
    // True when a cell with these months belongs to the displayed month: the Gregorian month in a
    // Gregorian month grid, the lunar month and leap flag in a lunar month grid. A grid without a
    // current date has no in-month cells.
    bool IsInMonth(int gregorianMonth, int lunarMonth, std::uint8_t leap) const;
    // IsInMonth of cell index (0..41); false for any other index.
    bool IsCellInMonth(int index) const;

    // Geometry in client coordinates, right and bottom exclusive. A cell's rectangle is one pixel
    // wider and taller than the cell pitch, so neighbours share their border line.
    Rect GetCellRect(int index) const;  // index 0..41
    Rect GetFooterRect() const;
    // The first cell (lowest index) whose rectangle holds (x, y), or -1.
    int HitTest(int x, int y) const;
    int GetGridWidth() const;   // 365 with the initial metrics
    int GetGridHeight() const;  // 232 with the initial metrics

    // Painters. Each draws through its own BufferedDC on dc and leaves dc's pen, brush, font,
    // colours and background mode as it found them. A null dc, or one that cannot draw, draws
    // nothing.
    void DrawHeader(wxDC* dc);
    void DrawGrid(wxDC* dc);  // grid area, lines and all 42 cells, none as hovered
    void DrawFooter(wxDC* dc);
    void DrawCell(wxDC* dc, int index, CellLook look);  // index 0..41
    // A full paint onto dc: the header, grid and footer composed off screen and copied in one
    // step, then the hovered cell (if any) drawn directly on dc.
    void PaintWindow(wxDC& dc);

    // Moves the hover to cell index (or -1 for none): redraws the cells concerned and the footer
    // on the window, sets m_hoverText and m_hoverIndex, and sends code 2 for an in-month cell.
    void SetHoverCell(int index);
    // The same, drawing on dc instead of the window (dc may be null: nothing is drawn).
    void SetHoverCellOn(wxDC* dc, int index);

    // What the mouse handlers do, in client coordinates.
    void MouseMove(int x, int y);
    void MouseLeave();
    void LeftButtonUp(int x, int y);
    void RightButtonUp(int x, int y);

    // The day number sent with codes 2 and 4: the days since 1899-12-30 (1901-02-19 gives 416).
    static std::int32_t DayNumber(const LunarDate& gregorian);

    // The two texts of a cell, GBK. Bottom line: the day of the month, or "month.1" on the first
    // of a month (2.1 for February 1st). Top line: the lunar day's name, or on the first day of a
    // lunar month the month's name (正月, 闰二月); empty for a day without a lunar date.
    static std::string DayNumberText(const LunarDate& gregorian);
    static std::string LunarLineText(const LunarDate& lunar);

    // True only while a full paint of any grid of the process is under way.
    static bool s_painting;

    // The current date as a Gregorian date (leap flag 0) and as a lunar date; both cleared while
    // the grid has no date.
    const LunarDate& CurrentGregorianDate() const { return m_gregorianDate; }
    const LunarDate& CurrentLunarDate() const { return m_lunarDate; }
    // The day drawn as marked: its owners set it (the host dialog on creation, the unit on each
    // date change); the grid never moves it.
    const LunarDate& MarkedDate() const { return m_markedDate; }
    void SetMarkedDate(const LunarDate& date) { m_markedDate.Assign(date); }
    // True while a mouse-leave notification is expected; a new window's owner clears it.
    bool IsTracking() const { return m_tracking; }
    void StopTracking() { m_tracking = false; }
    bool IsGregorianMode() const { return m_gregorianMode; }
    // Displayed day index (0..41), row-major from the Monday of the first row.
    const GridCell& Cell(int index) const { return m_cells.at(static_cast<std::size_t>(index)); }
    const std::string& TermText() const { return m_termText; }    // GBK
    const std::string& HoverText() const { return m_hoverText; }  // GBK
    int HoverIndex() const { return m_hoverIndex; }               // 0..41, -1 for none
    CalendarNotifyTarget* NotifyTarget() const { return m_notifyTarget; }
    platform::Colour CellColour() const { return m_cellColor; }
    platform::Colour LineColour() const { return m_lineColor; }
    platform::Colour BarColour() const { return m_barColor; }
    platform::Colour MarkedColour() const { return m_markedColor; }

private:
    // State, in the order the design gives it.
    LunarDate m_lunarDate;      // current date as a lunar date
    LunarDate m_gregorianDate;  // current Gregorian date, leap flag 0
    LunarDate m_markedDate;     // drawn in m_markedColor; set by the owners, never by the grid
    bool m_tracking = false;    // a mouse-leave notification has been asked for
    bool m_gregorianMode = false;
    std::array<GridCell, 42> m_cells{};              // row-major; column 0 is Monday
    std::string m_termText;                          // GBK: solar terms of the displayed month
    std::string m_hoverText;                         // GBK: text of the hovered in-month day
    CalendarNotifyTarget* m_notifyTarget = nullptr;  // not owned
    platform::Colour m_cellColor = 0x00C2FAFF;       // grid area and ordinary in-month cell
    platform::Colour m_lineColor = 0x00FF0000;       // lines and outlines
    platform::Colour m_barColor = 0x00B56D29;        // header and footer bars
    platform::Colour m_markedColor = 0x0077EB8F;     // the marked cell
    platform::Colour m_hoverColor = 0x00FF0000;      // the hovered cell
    int m_cellHeight = 32;                           // pixels of a cell row
    int m_cellWidth = 52;                            // pixels of a cell column
    int m_barHeight = 20;                            // pixels of the header and of the footer bar
    int m_originX = 0;      // left margin; the window is this much wider on each side
    int m_originY = 0;      // top margin; the window is this much taller at top and bottom
    int m_hoverIndex = -1;  // 0..41, -1 for none

    bool CanNotify() const;
    void PostNotify(int code, std::int32_t value);
    void SendNotify(int code, std::int32_t value);
    void InvalidateWindow();

    void OnPaint(wxPaintEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

}  // namespace lunar
