// The lunar month-calendar unit: the window the runtime hosts for a unit of type 0x0004000b. It
// keeps the unit's stored data and a child host dialog covering it (selector bar over a month
// grid); the grid's current date is the unit's date. The grid's notifications become the unit's
// four events, raised through the runtime notification channel:
//   event 0  a date was clicked                  no arguments
//   event 1  the mouse is over a date            lunar year, month, day, leap flag
//   event 2  the date changed                    no arguments
//   event 3  a date was right-clicked            lunar year, month, day, leap flag
#pragma once

#include <cstdint>
#include <string>

#include <wx/window.h>

#include "abi/unit_interface.h"
#include "abi/values.h"
#include "lunar/ui/calendar_host_dialog.h"
#include "lunar/ui/month_grid.h"
#include "lunar/unit/calendar_unit_data.h"

namespace lunar {

class MonthCalendarUnit : public wxWindow, public CalendarNotifyTarget {
public:
    MonthCalendarUnit();
    // Reports the end of the unit's window to the runtime, once, when the creation had completed.
    ~MonthCalendarUnit() override;

    // The unit window at (left, top) of parent, sized to the host dialog (width and height give
    // way), with the child dialog created inside it. Style bits are those of the unit record's
    // flags (disabled, tab stop). False when a window cannot be made.
    bool Create(wxWindow* parent, std::uint32_t style, int controlId, int left, int top, int width,
                int height);

    // CalendarNotify from the grid; codes 1..4 become events 0..3.
    wxWindow* CalendarNotifyWindow() override { return this; }
    void OnCalendarNotify(int code, std::int32_t value) override;

    // Property requests 6 and 4 on this unit (index = PropertyIndex - 8).
    void ReadProperty(std::int32_t index, rtabi::PropertyValueCell& cell);
    void WriteProperty(std::int32_t index, const rtabi::PropertyValueCell& cell);

    // Gives the window the dialog's size, keeping its position, on top of its siblings.
    void FitToDialog();

    // Set once creation has got past the unit window's creation: from then on the window's end is
    // reported to the runtime.
    void MarkCreated() { m_created = true; }

    rtabi::WindowId m_windowId = 0;
    rtabi::UnitId m_unitId = 0;
    CalendarUnitData m_data;
    std::string m_dateText;  // GBK: the unit's date as text, the window's label
    CalendarHostDialog m_dialog;

private:
    void OnSize(wxSizeEvent& event);
    void OnFocus(wxFocusEvent& event);

    bool m_created = false;

    wxDECLARE_EVENT_TABLE();
};

// The operations of the unit interface's requests (shapes: abi/unit_interface.h).

// Request 1: the fourteen creation arguments; the unit (its window) or nullptr.
wxWindow* CreateMonthCalendarUnit(const std::uint8_t* data, std::int32_t length, std::uint32_t style,
                                  wxWindow* parent, std::int32_t controlId, std::int32_t reserved6,
                                  std::int32_t left, std::int32_t top, std::int32_t width,
                                  std::int32_t height, rtabi::WindowId windowId, rtabi::UnitId unitId,
                                  std::int32_t reserved13, std::int32_t reserved14);
// Request 4: always 0 (the unit never asks to be re-created); a null unit does nothing.
std::int32_t SetMonthCalendarProperty(wxWindow* unit, std::int32_t index, rtabi::PropertyValueCell* cell,
                                      std::int32_t* outValue);
// Request 5: the stored record in a new global memory block, or nullptr.
platform::GlobalMemoryHandle GetMonthCalendarData(wxWindow* unit);
// Request 6: 1, or 0 for a null unit.
std::int32_t GetMonthCalendarProperty(wxWindow* unit, std::int32_t index, rtabi::PropertyValueCell* cell);

}  // namespace lunar
