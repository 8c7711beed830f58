/*
 * Runs the lunar month calendar as a window that the runtime creates, reads and writes through the
 * four functions at the end. The window holds a dialog with the month grid and takes its size from
 * it. CreateMonthCalendarUnit loads the stored data, makes the windows, connects the grid to the
 * unit and then applies the data. Later date changes in the grid come back through
 * OnCalendarNotify, which brings the display up to date before it raises the event. Property
 * writes go to both the dialog and m_data, the part that is saved.
 */
#include "lunar/unit/month_calendar_unit.h"

#include <new>

#include "lunar/calendar_text.h"
#include "lunar/lunar_date.h"
#include "lunar/lunar_names.h"
#include "lunar/solar_terms.h"
#include "lunar/ui/dialog_templates.h"
#include "lunar/unit/lunar_day_event.h"
#include "lunar/unit/runtime_notify.h"
#include "platform/gbk_text.h"

namespace lunar {

namespace {

// Property indices of the unit's own properties (PropertyIndex - 8).
enum Property : std::int32_t {
    kDate = 0,
    kLunarYear = 1,
    kLunarMonth = 2,
    kLunarDay = 3,
    kLeapMonth = 4,
    kGridMode = 5,
    kCycleYearName = 6,
    kLunarMonthName = 7,
    kLunarDayName = 8,
    kZodiacName = 9,
    kSolarTermName = 10,
    kWeekday = 11,
    kDaysOfLunarMonth = 12,
    kDaysOfLunarYear = 13,
    kFormatText = 17,
    kDateText = 18,
    kSelectorBarShown = 21,
};

enum Event : std::int32_t {
    kEventClicked = 0,
    kEventHovered = 1,
    kEventDateChanged = 2,
    kEventRightClicked = 3,
};

// Dates of the unit's date writes are taken only in these years; the grid refuses some of them.
constexpr int kFirstWritableYear = 1901;
constexpr int kLastWritableYear = 2049;

void PutInt(rtabi::PropertyValueCell& cell, std::int32_t value)
{
    // Only the low word is set; the high word keeps what the caller left in it.
    cell.words.low = static_cast<std::uint32_t>(value);
}

std::int32_t LowWord(const rtabi::PropertyValueCell& cell)
{
    return static_cast<std::int32_t>(cell.words.low);
}

// The text goes into the unit's own result text; the cell points at it until the next read.
void PutText(rtabi::PropertyValueCell& cell, std::string& slot, std::string text)
{
    // Each name property passes a slot of its own, so reading one leaves the pointers given out
    // for the others valid. The pointer is taken after the move, which may replace the slot's
    // buffer.
    slot = std::move(text);
    cell.text = slot.c_str();
}

std::string FormatOf(const LunarDate& gregorian, std::string_view format)
{
    std::string text;
    FormatCalendarText(gregorian.year, gregorian.month, gregorian.day, format, text);
    return text;
}

MonthCalendarUnit* AsUnit(wxWindow* unit)
{
    // The cast gives null for a null pointer as well as for a window of another class, so the
    // callers need one test for both.
    return dynamic_cast<MonthCalendarUnit*>(unit);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MonthCalendarUnit, wxWindow)
    EVT_SET_FOCUS(MonthCalendarUnit::OnFocus)
    EVT_KILL_FOCUS(MonthCalendarUnit::OnFocus)
    EVT_SIZE(MonthCalendarUnit::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on

    MonthCalendarUnit::MonthCalendarUnit() = default;

MonthCalendarUnit::~MonthCalendarUnit()
{
    if (m_created) {
        ReportUnitDestroyed(m_windowId, m_unitId);
    }
}

// The width and height passed in are not used. The window starts at the size the dialog reports
// with its selector bar shown, and FitToDialog corrects it once the stored flag is applied.
bool MonthCalendarUnit::Create(wxWindow* parent, std::uint32_t style, int controlId, int left, int top,
                               int /*width*/, int /*height*/)
{
    m_dialog.ShowSelectorBar(SelectorBar::Shown);  // no dialog window yet: only the flag
    int width = 0;
    int height = 0;
    m_dialog.GetDialogSize(width, height);
    if (parent == nullptr || !wxWindow::Create(parent, controlId, wxPoint(left, top), wxSize(width, height),
                                               wxBORDER_NONE | wxCLIP_CHILDREN)) {
        return false;
    }
    // Disabling this window also keeps input from the dialog made inside it below.
    if ((style & rtabi::kUnitStyleDisabled) != 0) {
        Disable();
    }
    m_dialog.SetAnchorRect(Rect{});
    m_dialog.UseChildMode();
    if (!m_dialog.Create(kChildTemplateName, this)) {
        return false;
    }
    m_dialog.Show();
    m_dialog.Update();
    return true;
}

void MonthCalendarUnit::FitToDialog()
{
    int width = 0;
    int height = 0;
    m_dialog.GetDialogSize(width, height);
    // SetSize leads to another size event, and OnSize calls this method again. The comparison ends
    // that circle, because the second pass finds the sizes equal.
    if (GetSize() != wxSize(width, height)) {
        SetSize(width, height);
    }
    Raise();
}

void MonthCalendarUnit::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A size given from outside does not last: the window goes straight back to the dialog's size.
    FitToDialog();
}

// Focus changes get the default handling only.
void MonthCalendarUnit::OnFocus(wxFocusEvent& event)
{
    event.Skip();
}

void MonthCalendarUnit::OnCalendarNotify(int code, std::int32_t value)
{
    switch (code) {
    case kCalendarClicked: RaiseUnitEvent(m_windowId, m_unitId, kEventClicked); break;
    case kCalendarHovered: RaiseLunarDayEvent(m_windowId, m_unitId, kEventHovered, value); break;
    case kCalendarDateChanged:
        // The selectors, the text, the label and the marked date are all updated before the event
        // goes out, so a handler that reads the unit's properties already finds the new date and
        // its text.
        m_dialog.SyncSelectors();
        m_dialog.RefreshText();
        m_dateText = m_dialog.CurrentText();
        if (GetHandle() != nullptr) {
            SetLabel(wxString::FromUTF8(platform::GbkToUtf8(m_dateText)));
        }
        m_dialog.Grid().SetMarkedDate(m_dialog.Grid().CurrentGregorianDate());
        RaiseUnitEvent(m_windowId, m_unitId, kEventDateChanged);
        break;
    case kCalendarRightClicked: RaiseLunarDayEvent(m_windowId, m_unitId, kEventRightClicked, value); break;
    default: break;
    }
}

void MonthCalendarUnit::ReadProperty(std::int32_t index, rtabi::PropertyValueCell& cell)
{
    const LunarDate g = m_dialog.Grid().CurrentGregorianDate();
    const LunarDate l = m_dialog.Grid().CurrentLunarDate();
    // Filled with zeros, so that a day without a solar term, which skips SolarTermName below,
    // reads as an empty text.
    char name[kLunarNameBufferSize] = {};
    switch (index) {
    case kDate:
        // The day's last second, so that a solar term of that day counts as passed.
        cell.date = platform::MakeDate(g.year, g.month, g.day, 23, 59, 59).value_or(0.0);
        break;
    case kLunarYear: PutInt(cell, l.year); break;
    case kLunarMonth: PutInt(cell, l.month); break;
    case kLunarDay: PutInt(cell, l.day); break;
    case kLeapMonth: PutInt(cell, l.leap != 0 ? 1 : 0); break;
    case kGridMode: PutInt(cell, m_data.m_mode); break;
    case kCycleYearName: PutText(cell, m_data.m_cycleYearText, FormatOf(g, "%Y")); break;
    case kLunarMonthName:
        LunarMonthName(l.month, l.leap, name);
        PutText(cell, m_data.m_monthNameText, name);
        break;
    case kLunarDayName:
        LunarDayName(l.day, name);
        PutText(cell, m_data.m_dayNameText, name);
        break;
    case kZodiacName: PutText(cell, m_data.m_zodiacText, FormatOf(g, "%S")); break;
    case kSolarTermName: {
        const std::uint16_t term = SolarTermOf(g.year, g.month, g.day);
        if (term != 0) {
            SolarTermName(term, name);
        }
        PutText(cell, m_data.m_termNameText, name);
        break;
    }
    case kWeekday: PutInt(cell, WeekdayOf(g.year, g.month, g.day)); break;
    // The leap flag counts here, as a leap month can differ in length from the month whose number
    // it shares: month 2 of lunar 2023 has 30 days and its leap month 29.
    case kDaysOfLunarMonth: PutInt(cell, LunarDaysOfMonth(l.year, l.month, l.leap)); break;
    case kDaysOfLunarYear: PutInt(cell, LunarYearLength(l.year)); break;
    // This text and the next are handed out in place, without a result slot. Their pointers hold
    // only until the format text is written again or the date text changes.
    case kFormatText: cell.text = m_data.m_formatText.c_str(); break;
    case kDateText: cell.text = m_dateText.c_str(); break;
    case kSelectorBarShown: PutInt(cell, m_data.m_showSelectorBar); break;
    default: break;  // placeholders and unknown indices have no value
    }
}

void MonthCalendarUnit::WriteProperty(std::int32_t index, const rtabi::PropertyValueCell& cell)
{
    MonthGrid& grid = m_dialog.Grid();
    switch (index) {
    case kDate: {
        const auto parts = platform::SplitDate(cell.date);
        // A value that is no date, or whose year is out of range, returns before anything is
        // changed, the stored date included.
        if (!parts || parts->year < kFirstWritableYear || parts->year > kLastWritableYear) {
            return;
        }
        grid.SetDate(static_cast<std::uint16_t>(parts->year), static_cast<std::uint16_t>(parts->month),
                     static_cast<std::uint16_t>(parts->day), Notify::Yes);
        m_data.m_date = cell.date;  // with its time of day, whether or not the grid took it
        return;
    }
    case kLunarYear:
    case kLunarMonth:
    case kLunarDay:
    case kLeapMonth: {
        // One part is replaced and the other three stay as the grid has them. With the grid on
        // 2023-11-20, writing 12 as the month asks for 2023-12-20, so a program that writes the
        // parts one by one moves the grid at each step.
        LunarDate lunar = grid.CurrentLunarDate();
        const auto value = LowWord(cell);
        if (index == kLunarYear) {
            lunar.year = static_cast<std::uint16_t>(value);
        } else if (index == kLunarMonth) {
            lunar.month = static_cast<std::uint16_t>(value);
        } else if (index == kLunarDay) {
            lunar.day = static_cast<std::uint16_t>(value);
        } else {
            // Only exactly 1 means a leap month; other values, -1 included, count as 0. The
            // selector flag below differs, as any non-zero value shows the bar.
            lunar.leap = value == 1 ? 1 : 0;
        }
        grid.SetLunarDate(lunar.year, lunar.month, lunar.day, lunar.leap, Notify::Yes);
        // The stored date follows the grid, moved or not, at the day's start.
        const LunarDate g = grid.CurrentGregorianDate();
        // If the grid's date cannot be made into a date value, the stored one stays as it was.
        m_data.m_date = platform::MakeDate(g.year, g.month, g.day).value_or(m_data.m_date);
        return;
    }
    case kGridMode: {
        const auto value = LowWord(cell);
        // The value is stored as given, so a written 5 reads back as 5 although the grid treats it
        // as lunar.
        m_data.m_mode = value;
        grid.SetMode(value == 1 ? GridMode::Gregorian : GridMode::Lunar);
        m_dialog.SetSelectorMode(value == 1 ? GridMode::Gregorian : GridMode::Lunar);
        // The lists are refilled for the new mode before the current date is selected in them; in
        // the other order the selection would be made among the old items.
        m_dialog.FillSelectors();
        m_dialog.SyncSelectors();
        return;
    }
    case kFormatText:
        // The text is copied, so the caller's buffer is not needed afterwards. A null pointer
        // counts as an empty text.
        m_data.m_formatText = cell.text != nullptr ? cell.text : "";
        m_dialog.SetFormatText(m_data.m_formatText);
        m_dialog.RefreshText();
        return;
    case kSelectorBarShown:
        m_data.m_showSelectorBar = LowWord(cell);
        m_dialog.ShowSelectorBar(m_data.m_showSelectorBar != 0 ? SelectorBar::Shown : SelectorBar::Hidden);
        // The dialog's size depends on whether the bar is shown, so the window has to follow it.
        FitToDialog();
        return;
    default: return;  // read-only properties, placeholders and unknown indices
    }
}

wxWindow* CreateMonthCalendarUnit(const std::uint8_t* data, std::int32_t length, std::uint32_t style,
                                  wxWindow* parent, std::int32_t controlId, std::int32_t /*reserved6*/,
                                  std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height, rtabi::WindowId windowId, rtabi::UnitId unitId,
                                  std::int32_t /*reserved13*/, std::int32_t /*reserved14*/)
{
    auto* unit = new (std::nothrow) MonthCalendarUnit;
    if (unit == nullptr) {
        return nullptr;
    }
    // The ids are set before anything that could raise an event, since each event is sent with
    // them.
    unit->m_windowId = windowId;
    unit->m_unitId = unitId;
    // No stored bytes at all give a unit with the defaults, but a record that fails to read stops
    // the creation.
    if (unit->m_data.LoadFromMemory(reinterpret_cast<const std::byte*>(data), length) == 0 ||
        !unit->Create(parent, style, controlId, left, top, width, height)) {
        delete unit;  // a window already made goes with it, unreported
        return nullptr;
    }
    // From here on the destructor reports the unit's end to the runtime.
    unit->MarkCreated();

    CalendarHostDialog& dialog = unit->m_dialog;
    // The target is set before the stored date goes in, so a change that this date causes already
    // passes through OnCalendarNotify and can raise its event before this function has returned
    // the window.
    dialog.Grid().SetNotifyTarget(unit);
    // A stored date the grid refuses leaves it on the local date of its construction.
    if (const auto parts = platform::SplitDate(unit->m_data.m_date)) {
        dialog.Grid().SetDate(static_cast<std::uint16_t>(parts->year),
                              static_cast<std::uint16_t>(parts->month),
                              static_cast<std::uint16_t>(parts->day), Notify::Yes);
    }
    // The mode, the bar and the format text are applied in the same steps as in WriteProperty, but
    // without writing m_data, which already holds them. A change to those steps there belongs here
    // too.
    dialog.Grid().SetMode(unit->m_data.m_mode == 1 ? GridMode::Gregorian : GridMode::Lunar);
    dialog.SetSelectorMode(unit->m_data.m_mode == 1 ? GridMode::Gregorian : GridMode::Lunar);
    dialog.FillSelectors();
    dialog.SyncSelectors();
    dialog.ShowSelectorBar(unit->m_data.m_showSelectorBar != 0 ? SelectorBar::Shown : SelectorBar::Hidden);
    unit->FitToDialog();
    dialog.SetFormatText(unit->m_data.m_formatText);
    dialog.RefreshText();
    return unit;
}

std::int32_t SetMonthCalendarProperty(wxWindow* unit, std::int32_t index, rtabi::PropertyValueCell* cell,
                                      std::int32_t* outValue)
{
    MonthCalendarUnit* calendar = AsUnit(unit);
    if (calendar == nullptr || cell == nullptr) {
        return 0;
    }
    if (outValue != nullptr) {
        *outValue = 0;
    }
    // The result is 0 whether or not the value was taken, so it tells the caller nothing about
    // success.
    calendar->WriteProperty(index, *cell);
    return 0;
}

platform::GlobalMemoryHandle GetMonthCalendarData(wxWindow* unit)
{
    MonthCalendarUnit* calendar = AsUnit(unit);
    // No length is handed back here; it has to come from the block itself.
    return calendar != nullptr ? calendar->m_data.SaveToGlobalMemory(nullptr) : nullptr;
}

std::int32_t GetMonthCalendarProperty(wxWindow* unit, std::int32_t index, rtabi::PropertyValueCell* cell)
{
    MonthCalendarUnit* calendar = AsUnit(unit);
    if (calendar == nullptr || cell == nullptr) {
        return 0;
    }
    // The result is 1 for an index without a value too, and the cell is then left as it came in.
    calendar->ReadProperty(index, *cell);
    return 1;
}

}  // namespace lunar
