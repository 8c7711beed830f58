#include "lunar/ui/calendar_host_dialog.h"

#include <algorithm>
#include <cstdio>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "lunar/calendar_text.h"
#include "lunar/lunar_names.h"
#include "lunar/ui/buffered_dc.h"
#include "lunar/ui/dialog_templates.h"
#include "lunar/ui/selector_list_look.h"
#include "platform/gbk_text.h"
#include "platform/gui/default_gui_font.h"

namespace lunar {

namespace {

constexpr int kEscapeKey = 0x1B;

// The year list's item texts are formatted from these.
constexpr std::string_view kGregorianYearFormat = "\xb9\xab\xc0\xfa %d \xc4\xea";  // 公历 %d 年
constexpr std::string_view kLunarYearFormat = "%Y(%S)-%y";

wxString ToWx(std::string_view gbk) { return wxString::FromUTF8(platform::GbkToUtf8(gbk)); }

bool HasWindow(const wxWindow& window) { return window.GetHandle() != nullptr; }

// Selects item `index`, or clears the selection when the list has no such item. A list that does
// not exist yet is left alone.
void SelectItem(wxChoice* list, int index) {
    if (list == nullptr) {
        return;
    }
    const bool inList = index >= 0 && index < static_cast<int>(list->GetCount());
    list->SetSelection(inList ? index : wxNOT_FOUND);
}

int SelectionOf(const wxChoice* list) {
    return list != nullptr ? list->GetSelection() : wxNOT_FOUND;
}

// The pixel size of a template's dialog units, measured from its own font.
wxSize TemplatePixelSize(const DialogTemplate& entry, wxWindow& window) {
    const wxFont font(wxFontInfo(entry.pointSize).FaceName(ToWx(entry.faceName)));
    wxClientDC dc(&window);
    dc.SetFont(font);
    // The average width of the 52 Latin letters, as dialog base units are defined.
    const wxSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const DialogBaseUnits base{(letters.x / 26 + 1) / 2, dc.GetCharHeight()};
    return {DialogUnitsToPixelsX(entry.width, base), DialogUnitsToPixelsY(entry.height, base)};
}

}  // namespace

const std::array<std::string, 13>& GregorianMonthNames() {
    static const std::array<std::string, 13> names = {
        "",
        "\xd2\xbb\xd4\xc2",          // 一月
        "\xb6\xfe\xd4\xc2",          // 二月
        "\xc8\xfd\xd4\xc2",          // 三月
        "\xcb\xc4\xd4\xc2",          // 四月
        "\xce\xe5\xd4\xc2",          // 五月
        "\xc1\xf9\xd4\xc2",          // 六月
        "\xc6\xdf\xd4\xc2",          // 七月
        "\xb0\xcb\xd4\xc2",          // 八月
        "\xbe\xc5\xd4\xc2",          // 九月
        "\xca\xae\xd4\xc2",          // 十月
        "\xca\xae\xd2\xbb\xd4\xc2",  // 十一月
        "\xca\xae\xb6\xfe\xd4\xc2",  // 十二月
    };
    return names;
}

std::string FormatDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                           const std::string& format) {
    std::string text;
    FormatCalendarText(year, month, day,
                       format.empty() ? DefaultCalendarFormat : std::string_view(format), text);
    return text;
}

wxPoint PopupPosition(const Rect& anchor, wxSize popup, wxSize screen) {
    int x = anchor.left;
    if (screen.x - anchor.left < popup.x) {
        x = anchor.right - popup.x;
    }
    if (x < 0) {
        x = 0;
    }
    int y = anchor.bottom;
    if (screen.y - anchor.bottom < popup.y) {
        y = anchor.top - popup.y;
    }
    if (y < 0) {
        y = 0;
    }
    return {x, y};
}

// clang-format off
wxBEGIN_EVENT_TABLE(CalendarHostDialog, wxWindow)
    EVT_PAINT(CalendarHostDialog::OnPaint)
    EVT_LEFT_DOWN(CalendarHostDialog::OnLButtonDown)
    EVT_CHOICE(CalendarHostDialog::kYearListId, CalendarHostDialog::OnYearSelChange)
    EVT_CHOICE(CalendarHostDialog::kMonthListId, CalendarHostDialog::OnMonthSelChange)
    EVT_CHAR(CalendarHostDialog::OnChar)
    EVT_CHAR_HOOK(CalendarHostDialog::OnCharHook)
    EVT_ERASE_BACKGROUND(CalendarHostDialog::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

CalendarHostDialog::CalendarHostDialog(wxWindow* parent) : m_templateParent(parent) {
    m_savedDate.Clear();
    SetDefaults();
}

// The month list goes first, then the year list; the grid, a member, goes last.
CalendarHostDialog::~CalendarHostDialog() {
    delete m_monthCombo;
    delete m_yearCombo;
}

void CalendarHostDialog::SetDefaults() {
    m_ownerBox = nullptr;
    m_currentText.clear();
    m_formatText.clear();
    m_leapMonth = 0;
    m_anchorRect = Rect{};
    m_gregorianSelector = false;
    m_childMode = false;
    m_showSelectorBar = true;
    m_closed = true;
}

bool CalendarHostDialog::Create(std::string_view templateName, wxWindow* parent) {
    const DialogTemplate* entry = FindDialogTemplate(templateName);
    if (entry == nullptr) {
        return false;
    }
    if (parent == nullptr) {
        parent = m_templateParent;
    }
    wxWindow* windowParent = parent;
    if ((entry->style & kStylePopup) != 0) {
        // The pop-up is a window of its own on the screen: a borderless holder that stays above
        // its owner and shows in no task bar.
        m_holder = new wxFrame(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr,
                               wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW |
                                   wxFRAME_FLOAT_ON_PARENT | wxSTAY_ON_TOP);
        m_holder->Bind(wxEVT_ACTIVATE, &CalendarHostDialog::OnHolderActivate, this);
        windowParent = m_holder;
    }
    if (windowParent == nullptr) {
        return false;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(windowParent, wxID_ANY, wxPoint(entry->x, entry->y), wxDefaultSize,
                          wxBORDER_NONE | wxWANTS_CHARS)) {
        return false;
    }
    SetFont(wxFont(wxFontInfo(entry->pointSize).FaceName(ToWx(entry->faceName))));
    UseCompactSelectorLists(*this);
    SetSize(TemplatePixelSize(*entry, *this));
    OnCreate();
    return true;
}

// The creation steps, once the window exists: take the pixel size (keeping the position, on top
// of the siblings), the grid under the bar, the text and the saved date.
void CalendarHostDialog::OnCreate() {
    int width = 0;
    int height = 0;
    GetDialogSize(width, height);
    SetSize(width, height);
    Raise();
    Rect gridRect{0, SelectorBarHeight(), 0, 0};
    m_grid.Create(gridRect, this, kGridId);
    m_grid.m_tracking = false;
    m_currentText = FormatDateText(m_grid.m_gregorianDate.year, m_grid.m_gregorianDate.month,
                                   m_grid.m_gregorianDate.day, m_formatText);
    m_savedDate.Assign(m_grid.m_gregorianDate);
    m_grid.m_markedDate.Assign(m_grid.m_gregorianDate);
    PlacePopup();
    m_closed = false;
}

void CalendarHostDialog::GetDialogSize(int& width, int& height) const {
    width = m_grid.GetGridWidth();
    height = m_grid.GetGridHeight() + SelectorBarHeight();
}

int CalendarHostDialog::SelectorBarHeight() const { return m_showSelectorBar ? kBarHeight : 0; }

void CalendarHostDialog::FillSelectors() {
    const wxFont& listFont = platform::DefaultGuiFont();
    auto create = [&](wxChoice*& list, const Rect& rect, int id) {
        if (list != nullptr || !HasWindow(*this)) {
            return;  // a list that exists is not touched, its visibility included
        }
        auto* made = new wxChoice();
        if (!m_showSelectorBar) {
            made->Hide();  // created hidden
        }
        if (!made->Create(this, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), -1))) {
            delete made;
            return;
        }
        made->SetFont(listFont);
        list = made;
    };
    create(m_yearCombo, kYearListRect, kYearListId);
    create(m_monthCombo, kMonthListRect, kMonthListId);
    if (m_yearCombo == nullptr) {
        return;
    }

    m_yearCombo->Clear();
    wxArrayString items;
    for (int year = kFirstListedYear; year <= kLastListedYear; ++year) {
        std::string text;
        if (m_gregorianSelector) {
            text.resize(64);
            const int length = std::snprintf(text.data(), text.size(),
                                             std::string(kGregorianYearFormat).c_str(), year);
            text.resize(static_cast<std::size_t>(std::max(length, 0)));
        } else {
            FormatCalendarText(static_cast<std::uint16_t>(year), 5, 1, kLunarYearFormat, text);
        }
        items.Add(ToWx(text));
    }
    m_yearCombo->Append(items);
    const int year = m_gregorianSelector ? m_grid.m_gregorianDate.year : m_grid.m_lunarDate.year;
    SelectItem(m_yearCombo, year - kFirstListedYear);
    FillMonthList(year, true);
    // Filled, the lists know the height of their items.
    FitSelectorListHeight(*m_yearCombo);
    if (m_monthCombo != nullptr) {
        FitSelectorListHeight(*m_monthCombo);
    }
}

void CalendarHostDialog::FillMonthList(int year, bool refill) {
    if (year < kFirstListedYear || year > kLastListedYear || m_monthCombo == nullptr) {
        return;
    }
    if (m_gregorianSelector) {
        if (refill) {
            m_monthCombo->Clear();
            for (int month = 1; month <= 12; ++month) {
                m_monthCombo->Append(ToWx(GregorianMonthNames()[month]));
            }
        }
        SelectItem(m_monthCombo, m_grid.m_gregorianDate.month - 1);
        return;
    }

    const int previous = SelectionOf(m_monthCombo);
    m_leapMonth = LeapMonthOf(static_cast<std::uint16_t>(year));
    if (refill) {
        m_monthCombo->Clear();
        char name[kLunarNameBufferSize] = {};
        for (int month = 1; month <= 12; ++month) {
            LunarMonthName(static_cast<std::uint16_t>(month), 0, name);
            m_monthCombo->Append(ToWx(name));
        }
        if (m_leapMonth != 0) {
            // The leap month goes right behind its regular month.
            LunarMonthName(static_cast<std::uint16_t>(m_leapMonth), 1, name);
            m_monthCombo->Insert(ToWx(name), static_cast<unsigned>(m_leapMonth));
        }
    }
    const int count = static_cast<int>(m_monthCombo->GetCount());
    if (previous == wxNOT_FOUND) {
        const LunarDate& lunar = m_grid.m_lunarDate;
        int index = lunar.month - 1;
        if (m_leapMonth != 0 &&
            (lunar.month > m_leapMonth || (lunar.month == m_leapMonth && lunar.leap != 0))) {
            ++index;
        }
        SelectItem(m_monthCombo, index);
    } else if (previous < count) {
        // The position survives a refill, not the month.
        SelectItem(m_monthCombo, previous);
    } else {
        SelectItem(m_monthCombo, 0);
    }
}

void CalendarHostDialog::SyncSelectors() {
    const int year = m_gregorianSelector ? m_grid.m_gregorianDate.year : m_grid.m_lunarDate.year;
    if (year != SelectionOf(m_yearCombo) + kFirstListedYear) {
        SelectItem(m_yearCombo, year - kFirstListedYear);
    }
    SelectItem(m_monthCombo, wxNOT_FOUND);
    FillMonthList(year, true);
}

void CalendarHostDialog::ApplySelection() {
    const int yearIndex = SelectionOf(m_yearCombo);
    const int monthIndex = SelectionOf(m_monthCombo);
    if (yearIndex == wxNOT_FOUND || monthIndex == wxNOT_FOUND) {
        return;
    }
    const auto year = static_cast<std::uint16_t>(kFirstListedYear + yearIndex);
    const int n = monthIndex + 1;
    if (m_gregorianSelector) {
        const auto month = static_cast<std::uint16_t>(n);
        const std::uint16_t day =
            std::min(m_grid.m_gregorianDate.day, GregorianMonthLength(year, month));
        m_grid.SetDate(year, month, day, false);
        return;
    }
    const int leapMonth = m_leapMonth;
    std::uint16_t month = static_cast<std::uint16_t>(n);
    std::uint8_t leap = 0;
    if (leapMonth != 0 && n == leapMonth + 1) {
        month = static_cast<std::uint16_t>(leapMonth);
        leap = 1;
    } else if (leapMonth != 0 && n > leapMonth + 1) {
        month = static_cast<std::uint16_t>(n - 1);
    }
    const std::uint16_t day =
        std::min(m_grid.m_lunarDate.day, LunarDaysOfMonth(year, month, leap));
    m_grid.SetLunarDate(year, month, day, leap, false);
}

void CalendarHostDialog::ShowSelectorBar(bool show) {
    if (show == m_showSelectorBar) {
        return;
    }
    m_showSelectorBar = show;
    if (m_closed) {
        return;  // creation applies the flag
    }
    int width = 0;
    int height = 0;
    GetDialogSize(width, height);
    if (m_holder != nullptr) {
        m_holder->SetSize(width, height);  // the pop-up's window on the screen takes the size
    }
    SetSize(width, height);
    Raise();
    if (HasWindow(m_grid)) {
        m_grid.Move(0, SelectorBarHeight());
        m_grid.Raise();
    }
    for (wxChoice* list : {m_yearCombo, m_monthCombo}) {
        if (list != nullptr) {
            list->Show(show);
        }
    }
}

void CalendarHostDialog::RefreshText() {
    m_currentText = FormatDateText(m_grid.m_gregorianDate.year, m_grid.m_gregorianDate.month,
                                   m_grid.m_gregorianDate.day, m_formatText);
    if (HasWindow(*this)) {
        Refresh(true);
    }
}

void CalendarHostDialog::PaintSelectorBar(wxDC& dc) {
    BufferedDC drawing(&dc, Buffering::Unbuffered);
    const int clientWidth = GetClientSize().x;
    drawing.FillSolidRect(Rect{0, 0, clientWidth, kBarHeight}, kBarColour);
    drawing.SetTextColour(kTextColour);
    drawing.DrawText(m_currentText,
                     Rect{kTextLeft, 0, clientWidth - kTextRightMargin, kBarHeight},
                     kTextRight | kTextVCenter | kTextSingleLine);
    drawing.RemoveDC();
}

void CalendarHostDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_showSelectorBar) {
        PaintSelectorBar(dc);
    }
}

// The bar and the grid cover the whole client area.
void CalendarHostDialog::OnEraseBackground(wxEraseEvent&) {}

bool CalendarHostDialog::OwnerBoxExists() const {
    return m_ownerBox && !m_ownerBox->IsBeingDeleted();
}

void CalendarHostDialog::ClosePopup(bool restore) {
    if (m_childMode || m_closed) {
        return;  // what closing itself causes (deactivation, a second Esc) ends here
    }
    m_closed = true;
    if (m_ownerBox) {
        m_ownerBox->RaisePopupClosing();
    }
    if (OwnerBoxExists()) {
        if (restore && HasWindow(m_grid)) {
            m_grid.SetDate(m_savedDate.year, m_savedDate.month, m_savedDate.day, false);
        }
        ReportToOwner();
    }
    // The holder goes, and this window with it; deletion waits for the next idle time, so the
    // caller may go on using the object until its handler returns.
    if (m_holder != nullptr) {
        m_holder->Unbind(wxEVT_ACTIVATE, &CalendarHostDialog::OnHolderActivate, this);
        m_holder->Hide();
        m_holder->Destroy();
    } else {
        Hide();
    }
}

void CalendarHostDialog::ReportToOwner() {
    if (!OwnerBoxExists()) {
        return;
    }
    m_ownerBox->SetText(FormatDateText(m_grid.m_gregorianDate.year, m_grid.m_gregorianDate.month,
                                       m_grid.m_gregorianDate.day, m_formatText));
}

void CalendarHostDialog::PlacePopup() {
    if (m_childMode || m_holder == nullptr) {
        return;
    }
    const wxSize size = GetClientSize();
    const wxPoint position = PopupPosition(m_anchorRect, size, wxGetDisplaySize());
    m_holder->SetSize(position.x, position.y, size.x, size.y);
    Move(0, 0);
    m_holder->Refresh();
}

bool CalendarHostDialog::IsAListMenuShown() const {
    return (m_yearCombo != nullptr && IsListMenuShown(*m_yearCombo)) ||
           (m_monthCombo != nullptr && IsListMenuShown(*m_monthCombo));
}

bool CalendarHostDialog::HandleActivate(bool active) {
    if (active) {
        return false;
    }
    // The drop-down menu of one of the pop-up's own lists took the focus: not a click outside.
    // The holder gets the focus back when the menu closes.
    if (!IsAListMenuShown()) {
        ClosePopup(true);
    }
    return true;
}

bool CalendarHostDialog::HandleChar(int keyCode) {
    if (keyCode != kEscapeKey) {
        return false;
    }
    ClosePopup(true);
    return true;
}

void CalendarHostDialog::HandleKeyDown(int keyCode) {
    if (keyCode == WXK_ESCAPE) {
        ClosePopup(true);
    }
}

void CalendarHostDialog::HandleLeftButtonDown(wxPoint screenPoint) {
    if (!GetScreenRect().Contains(screenPoint)) {
        ClosePopup(true);
    }
}

void CalendarHostDialog::OnHolderActivate(wxActivateEvent& event) {
    if (!HandleActivate(event.GetActive())) {
        event.Skip();
    }
}

void CalendarHostDialog::OnChar(wxKeyEvent& event) {
    if (!HandleChar(event.GetKeyCode())) {
        event.Skip();
    }
}

// Esc is looked at before the window it was meant for; it goes on to that window either way.
void CalendarHostDialog::OnCharHook(wxKeyEvent& event) {
    HandleKeyDown(event.GetKeyCode());
    event.Skip();
}

void CalendarHostDialog::OnLButtonDown(wxMouseEvent& event) {
    HandleLeftButtonDown(ClientToScreen(event.GetPosition()));
    event.Skip();
}

void CalendarHostDialog::OnYearSelChange(wxCommandEvent&) {
    FillMonthList(SelectionOf(m_yearCombo) + kFirstListedYear, true);
    ApplySelection();
}

void CalendarHostDialog::OnMonthSelChange(wxCommandEvent&) { ApplySelection(); }

}  // namespace lunar
