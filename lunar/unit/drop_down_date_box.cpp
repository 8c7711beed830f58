/*
 * Shows a date text in a bordered box and opens a month calendar under it from a button. OpenPopup
 * builds a new dialog for each opening and sets the box as the target of its grid, so clicks and
 * date changes come back through OnCalendarNotify, which raises the unit's events and closes the
 * pop-up or stores its date. Other methods reach the dialog through Popup(), which hides one that
 * is closed or gone. The last date outlives the dialog in m_popupDate and starts the next one.
 */
#include "lunar/unit/drop_down_date_box.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "lunar/ui/buffered_dc.h"
#include "lunar/ui/dialog_templates.h"
#include "lunar/unit/lunar_day_event.h"
#include "lunar/unit/runtime_notify.h"
#include "platform/gbk_text.h"
#include "platform/gui/wx_values.h"

namespace lunar {

namespace {

// These indices differ from those of the month-calendar unit: a changed date is event 4 here and
// event 2 there.
enum Event : std::int32_t {
    kEventClicked = 0,
    kEventHovered = 1,
    kEventPopupClosed = 3,
    kEventDateChanged = 4,
};

constexpr int kTextIndent = 2;  // pixels between the box's left edge and its text

platform::Colour SystemColour(wxSystemColour which)
{
    return platform::FromWxColour(wxSystemSettings::GetColour(which));
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DropDownDateBox, CalendarPopupOwner)
    EVT_SIZE(DropDownDateBox::OnSize)
    EVT_PAINT(DropDownDateBox::OnPaint)
    EVT_SET_FOCUS(DropDownDateBox::OnSetFocus)
    EVT_KILL_FOCUS(DropDownDateBox::OnKillFocus)
    EVT_BUTTON(DropDownDateBox::kDropButtonId, DropDownDateBox::OnDropButton)
wxEND_EVENT_TABLE()
    // clang-format on

    DropDownDateBox::DropDownDateBox()
{
    m_popupDate.Clear();
}

DropDownDateBox::~DropDownDateBox()
{
    // A pop-up still open goes without telling this box, which is on its way out.
    if (CalendarHostDialog* popup = Popup()) {
        popup->SetOwnerBox(nullptr);
        popup->ClosePopup(DateOnClose::Keep);
    }
}

bool DropDownDateBox::Create(wxWindow* parent, int id, wxPoint position, wxSize size,
                             rtabi::WindowId windowId, rtabi::UnitId unitId)
{
    m_windowId = windowId;
    m_unitId = unitId;
    // With this style the toolkit does not erase the background before a paint, so PaintBox has to
    // fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (parent == nullptr || !wxWindow::Create(parent, id, position, size, wxBORDER_SIMPLE)) {
        return false;
    }
    const wxSize client = GetClientSize();
    auto* button = new wxButton();
    // The button takes the last m_buttonWidth pixels: in a client area 200 wide, an 18-pixel
    // button starts at x = 182, which is also where PaintBox ends the text. OnSize repeats this
    // sum.
    if (!button->Create(this, kDropButtonId, wxString::FromUTF8("\xe2\x96\xbc"),  // ▼
                        wxPoint(client.x - m_buttonWidth, 0), wxSize(m_buttonWidth, client.y),
                        wxBU_EXACTFIT)) {
        delete button;
        return false;
    }
    m_dropButton = button;
    // A text set before the window existed was only stored, so its label is made here.
    if (!m_text.empty()) {
        SetLabel(wxString::FromUTF8(platform::GbkToUtf8(m_text)));
    }
    return true;
}

void DropDownDateBox::SetText(const std::string& text)
{
    m_text = text;
    if (GetHandle() != nullptr) {
        SetLabel(wxString::FromUTF8(platform::GbkToUtf8(m_text)));
        Refresh(true);
    }
}

CalendarHostDialog* DropDownDateBox::Popup() const
{
    // The weak reference becomes null by itself when the dialog is destroyed. The second test
    // covers a dialog that is already closed but still exists.
    CalendarHostDialog* popup = m_popup.get();
    return popup != nullptr && !popup->IsClosed() ? popup : nullptr;
}

void DropDownDateBox::OpenPopup()
{
    if (Popup() != nullptr || GetHandle() == nullptr) {
        return;
    }
    auto* popup = new CalendarHostDialog(this);
    popup->SetOwnerBox(this);
    // The box's outer rectangle, its drawn border included: the toolkit's screen rectangle of a
    // bordered window starts inside the border.
    const wxPoint origin = GetParent()->ClientToScreen(GetPosition());
    const wxSize size = GetSize();
    // A box at screen position (100, 50) with a size of 150 by 24 gives the anchor 100, 50, 250,
    // 74.
    popup->SetAnchorRect(Rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y});
    popup->Grid().SetNotifyTarget(this);
    // Year 0 is the cleared date of a box whose pop-up has not changed its date yet. Going back to
    // an earlier date is no new choice, so the grid is told not to notify.
    if (m_popupDate.year != 0) {
        popup->Grid().SetDate(m_popupDate.year, m_popupDate.month, m_popupDate.day, Notify::No);
    }
    if (!popup->Create(kPopupTemplateName, this)) {
        // Once the holder frame exists it owns the dialog, and deleting the dialog as well would
        // free it twice. Without a holder nobody else owns it.
        if (wxFrame* holder = popup->PopupHolder()) {
            holder->Destroy();  // takes the dialog with it
        } else {
            delete popup;
        }
        return;
    }
    // Set only after Create has succeeded, so Popup() does not hand out a half-made dialog.
    m_popup = popup;
    popup->FillSelectors();
    popup->SyncSelectors();
    popup->RefreshText();
    popup->PopupHolder()->Show();
    popup->SetFocus();
}

void DropDownDateBox::OnCalendarNotify(int code, std::int32_t value)
{
    switch (code) {
    case kCalendarClicked:
        RaiseUnitEvent(m_windowId, m_unitId, kEventClicked);
        // The pop-up is looked up after the event, so one that was closed while the event ran is
        // left alone.
        if (CalendarHostDialog* popup = Popup()) {
            popup->ClosePopup(DateOnClose::Keep);  // the clicked date stays
        }
        break;
    case kCalendarHovered: RaiseLunarDayEvent(m_windowId, m_unitId, kEventHovered, value); break;
    case kCalendarDateChanged:
        RaiseUnitEvent(m_windowId, m_unitId, kEventDateChanged);
        if (CalendarHostDialog* popup = Popup()) {
            // Stored at each change, so that the next OpenPopup can start from this date after the
            // dialog is gone.
            m_popupDate = popup->Grid().CurrentGregorianDate();
            popup->ReportToOwner();
        }
        break;
    default: break;  // a right click raises nothing
    }
}

void DropDownDateBox::RaisePopupClosing()
{
    RaiseUnitEvent(m_windowId, m_unitId, kEventPopupClosed);
}

bool DropDownDateBox::Enable(bool enable)
{
    const bool changed = CalendarPopupOwner::Enable(enable);
    OnEnable(enable);
    return changed;
}

// The drop button follows the box, and the text repaints in the colour of the new state.
void DropDownDateBox::OnEnable(bool enable)
{
    if (m_dropButton != nullptr) {
        m_dropButton->Enable(enable);
    }
    if (GetHandle() != nullptr) {
        Refresh(true);
    }
}

void DropDownDateBox::PaintBox(wxDC& dc)
{
    BufferedDC drawing(&dc, Buffering::Unbuffered);
    // IsThisEnabled looks at the box's own state only; a disabled parent does not turn the text
    // grey.
    drawing.SetTextColour(SystemColour(IsThisEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
    const wxSize client = GetClientSize();
    drawing.FillSolidRect(Rect{0, 0, client.x, client.y}, SystemColour(wxSYS_COLOUR_WINDOW));
    drawing.DrawText(m_text, Rect{kTextIndent, 0, client.x - m_buttonWidth, client.y},
                     kTextLeft | kTextVCenter | kTextSingleLine);
    drawing.RemoveDC();
}

void DropDownDateBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintBox(dc);
}

void DropDownDateBox::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A size event can arrive while the window is being made, before there is a button.
    if (m_dropButton != nullptr) {
        const wxSize client = GetClientSize();
        m_dropButton->SetSize(client.x - m_buttonWidth, 0, m_buttonWidth, client.y);
        m_dropButton->Refresh();
    }
}

void DropDownDateBox::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_dropButton != nullptr) {
        // The box passes the keyboard on, so that the key that presses a button works as soon as
        // the box is reached.
        m_dropButton->SetFocus();
    }
}

void DropDownDateBox::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
}

// The button toggles: a press while the pop-up is open closes it as a click outside does.
void DropDownDateBox::OnDropButton(wxCommandEvent&)
{
    if (CalendarHostDialog* popup = Popup()) {
        popup->ClosePopup(DateOnClose::Restore);
        return;
    }
    OpenPopup();
}

}  // namespace lunar
