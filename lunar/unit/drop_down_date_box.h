// A one-line box that shows a date text, with a drop button along its right edge that opens a
// pop-up month calendar below the box and, pressed again, closes it. The pop-up's grid reports to the box, which passes what
// happens on as its own unit events through the runtime notification channel:
//   event 0  a date was clicked in the pop-up (the pop-up then closes, keeping that date)
//   event 1  the mouse is over a date           lunar year, month, day, leap flag
//   event 3  the pop-up closes
//   event 4  the pop-up's date changed (the box then takes its text)
// The component registers no unit type for the box; it is built and driven directly.
#pragma once

#include <cstdint>
#include <string>

#include <wx/button.h>
#include <wx/weakref.h>

#include "abi/values.h"
#include "lunar/lunar_date.h"
#include "lunar/ui/calendar_host_dialog.h"
#include "lunar/ui/month_grid.h"

namespace lunar {

class DropDownDateBox : public CalendarPopupOwner, public CalendarNotifyTarget {
public:
    static constexpr int kDropButtonId = 1;
    static constexpr int kInitialButtonWidth = 18;  // pixels

    DropDownDateBox();
    ~DropDownDateBox() override;

    bool Create(wxWindow* parent, int id, wxPoint position, wxSize size, rtabi::WindowId windowId,
                rtabi::UnitId unitId);

    // Stores the text; once the window exists, shows it at once.
    void SetText(const std::string& text) override;
    const std::string& Text() const { return m_text; }

    // Opens the pop-up calendar below the box on the date last chosen in it (the grid's own
    // starting date the first time). Does nothing while one is open.
    void OpenPopup();
    // The open pop-up's dialog, or nullptr when none is open.
    CalendarHostDialog* Popup() const;

    wxWindow* CalendarNotifyWindow() override { return this; }
    void OnCalendarNotify(int code, std::int32_t value) override;
    void RaisePopupClosing() override;

    // Enabling or disabling the box takes the drop button with it and repaints the text.
    bool Enable(bool enable = true) override;

    // Draws the box onto dc: the window colour behind a text in the window-text colour, or the
    // grey-text colour while disabled.
    void PaintBox(wxDC& dc);

    rtabi::WindowId m_windowId = 0;
    rtabi::UnitId m_unitId = 0;
    wxButton* m_dropButton = nullptr;       // a child of the box, made with its window
    wxWeakRef<CalendarHostDialog> m_popup;  // a new dialog for each pop-up; its holder owns it
    std::string m_text;                     // GBK
    int m_buttonWidth = kInitialButtonWidth;

private:
    void OnEnable(bool enable);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnDropButton(wxCommandEvent& event);

    LunarDate m_popupDate;  // the date last chosen in the pop-up; cleared until then

    wxDECLARE_EVENT_TABLE();
};

}  // namespace lunar
