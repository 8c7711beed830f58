#include "lunar/ui/calendar_host_dialog.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "lunar/calendar_text.h"
#include "lunar/lunar_names.h"
#include "lunar/ui/buffered_dc.h"
#include "lunar/ui/dialog_templates.h"
#include "lunar/ui/selector_list_look.h"
#include "platform/gui/default_gui_font.h"
#include "platform/gui/wx_values.h"

namespace lunar {

namespace {

constexpr int kEscapeKey = 0x1B;

// The year list's item texts are formatted from these.
constexpr std::string_view kGregorianYearFormat = "\xb9\xab\xc0\xfa %d \xc4\xea";  // 公历 %d 年
constexpr std::string_view kLunarYearFormat = "%Y(%S)-%y";

bool HasWindow(const wxWindow& window)
{
    return window.GetHandle() != nullptr;
}

// The lists' fixed item lists, made on first use and kept for the life of the program.
std::vector<wxString> YearItems(bool gregorian)
{
    std::vector<wxString> items;
    for (int year = CalendarHostDialog::kFirstListedYear; year <= CalendarHostDialog::kLastListedYear;
         ++year) {
        std::string text;
        if (gregorian) {
            text.resize(64);
            const int length =
                std::snprintf(text.data(), text.size(), std::string(kGregorianYearFormat).c_str(), year);
            text.resize(static_cast<std::size_t>(std::max(length, 0)));
        } else {
            FormatCalendarText(static_cast<std::uint16_t>(year), 5, 1, kLunarYearFormat, text);
        }
        items.push_back(platform::ToWxString(text));
    }
    return items;
}

const std::vector<wxString>& GregorianYearItems()
{
    static const std::vector<wxString> items = YearItems(true);
    return items;
}

const std::vector<wxString>& LunarYearItems()
{
    static const std::vector<wxString> items = YearItems(false);
    return items;
}

const std::vector<wxString>& GregorianMonthItems()
{
    static const std::vector<wxString> items = [] {
        std::vector<wxString> names;
        for (int month = 1; month <= 12; ++month) {
            names.push_back(platform::ToWxString(GregorianMonthNames()[static_cast<std::size_t>(month)]));
        }
        return names;
    }();
    return items;
}

// The twelve lunar months, with leap month `leapMonth` (1..12, 0 = none) right behind its
// regular month.
const std::vector<wxString>& LunarMonthItems(int leapMonth)
{
    static const std::array<std::vector<wxString>, 13> items = [] {
        std::array<std::vector<wxString>, 13> lists;
        char name[kLunarNameBufferSize] = {};
        for (int leap = 0; leap <= 12; ++leap) {
            for (int month = 1; month <= 12; ++month) {
                LunarMonthName(static_cast<std::uint16_t>(month), 0, name);
                lists[static_cast<std::size_t>(leap)].push_back(platform::ToWxString(name));
                if (month == leap) {
                    LunarMonthName(static_cast<std::uint16_t>(month), 1, name);
                    lists[static_cast<std::size_t>(leap)].push_back(platform::ToWxString(name));
                }
            }
        }
        return lists;
    }();
    return items[static_cast<std::size_t>(std::clamp(leapMonth, 0, 12))];
}

// Texts as tall as the items of each list: CJK characters with digits and brackets in the year
// list, CJK characters alone in the month list.
constexpr std::string_view kYearListSample = "\xbc\xd7\xb3\xbd(\xc1\xfa)-2024";  // 甲辰(龙)-2024
constexpr std::string_view kMonthListSample = "\xd5\xfd\xd4\xc2";                // 正月

}  // namespace

const std::array<std::string, 13>& GregorianMonthNames()
{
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
                           const std::string& format)
{
    std::string text;
    FormatCalendarText(year, month, day, format.empty() ? DefaultCalendarFormat : std::string_view(format),
                       text);
    return text;
}

wxPoint PopupPosition(const Rect& anchor, wxSize popup, wxSize screen)
{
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

    CalendarHostDialog::CalendarHostDialog(wxWindow* parent)
    : m_templateParent(parent)
{
    m_savedDate.Clear();
    SetDefaults();
}

// The month list goes first, then the year list; the grid, a member, goes last.
CalendarHostDialog::~CalendarHostDialog()
{
    delete m_monthCombo;
    delete m_yearCombo;
}

void CalendarHostDialog::SetDefaults()
{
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

bool CalendarHostDialog::Create(std::string_view templateName, wxWindow* parent)
{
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
        m_holder = new wxFrame(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY,
                               wxEmptyString, wxDefaultPosition, wxDefaultSize,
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
    SetFont(wxFont(wxFontInfo(entry->pointSize).FaceName(platform::ToWxString(entry->faceName))));
    UseCompactSelectorLists(*this);
    // The template's size in dialog units is not measured: the creation steps give the window
    // the grid's size before anything sees it.
    OnCreate();
    return true;
}

// The creation steps, once the window exists: take the pixel size (keeping the position, on top
// of the siblings), the grid under the bar, the text and the saved date.
void CalendarHostDialog::OnCreate()
{
    int width = 0;
    int height = 0;
    GetDialogSize(width, height);
    SetSize(width, height);
    Raise();
    Rect gridRect{0, SelectorBarHeight(), 0, 0};
    m_grid.Create(gridRect, this, kGridId);
    m_grid.StopTracking();
    m_currentText = GridDateText();
    m_savedDate.Assign(m_grid.CurrentGregorianDate());
    m_grid.SetMarkedDate(m_grid.CurrentGregorianDate());
    PlacePopup();
    m_closed = false;
}

void CalendarHostDialog::GetDialogSize(int& width, int& height) const
{
    width = m_grid.GetGridWidth();
    height = m_grid.GetGridHeight() + SelectorBarHeight();
}

std::string CalendarHostDialog::GridDateText() const
{
    const LunarDate& date = m_grid.CurrentGregorianDate();
    return FormatDateText(date.year, date.month, date.day, m_formatText);
}

int CalendarHostDialog::ListedYear() const
{
    return m_gregorianSelector ? m_grid.CurrentGregorianDate().year : m_grid.CurrentLunarDate().year;
}

int CalendarHostDialog::SelectorBarHeight() const
{
    return m_showSelectorBar ? kBarHeight : 0;
}

int CalendarHostDialog::ItemSet::Count() const
{
    switch (kind) {
    case kGregorianYears:
    case kLunarYears: return kLastListedYear - kFirstListedYear + 1;
    case kGregorianMonths: return 12;
    case kLunarMonths: return leapMonth != 0 ? 13 : 12;
    default: return 0;
    }
}

const std::vector<wxString>& CalendarHostDialog::ItemSet::Texts() const
{
    static const std::vector<wxString> none;
    switch (kind) {
    case kGregorianYears: return GregorianYearItems();
    case kLunarYears: return LunarYearItems();
    case kGregorianMonths: return GregorianMonthItems();
    case kLunarMonths: return LunarMonthItems(leapMonth);
    default: return none;
    }
}

int CalendarHostDialog::ListHeightFor(wxChoice& probe, std::string_view sample)
{
    static std::map<std::pair<wxString, std::string>, int> heights;
    const auto key = std::make_pair(probe.GetFont().GetNativeFontInfoDesc(), std::string(sample));
    if (const auto found = heights.find(key); found != heights.end()) {
        return found->second;
    }
    // An empty list is only a sliver: the height comes from an item on show.
    probe.Append(platform::ToWxString(sample));
    probe.SetSelection(0);
    probe.InvalidateBestSize();
    const int height = probe.GetBestSize().y;
    probe.Clear();
    probe.InvalidateBestSize();
    heights.emplace(key, height);
    return height;
}

void CalendarHostDialog::FillSelectors()
{
    if (!HasWindow(*this)) {
        return;
    }
    m_hasLists = true;
    m_yearState.items.kind = m_gregorianSelector ? ItemSet::kGregorianYears : ItemSet::kLunarYears;
    m_yearState.selection = wxNOT_FOUND;  // emptied and refilled
    const int year = ListedYear();
    m_yearState.Select(year - kFirstListedYear);
    FillMonthList(year, MonthListFill::Refill);
    ListsChanged();
}

void CalendarHostDialog::FillMonthList(int year, MonthListFill fill)
{
    if (year < kFirstListedYear || year > kLastListedYear || !m_hasLists) {
        return;
    }
    if (m_gregorianSelector) {
        if (fill == MonthListFill::Refill) {
            m_monthState.items = ItemSet{ItemSet::kGregorianMonths, 0};
            m_monthState.selection = wxNOT_FOUND;
        }
        m_monthState.Select(m_grid.CurrentGregorianDate().month - 1);
        ListsChanged();
        return;
    }

    const int previous = m_monthState.selection;
    m_leapMonth = LeapMonthOf(static_cast<std::uint16_t>(year));
    if (fill == MonthListFill::Refill) {
        m_monthState.items = ItemSet{ItemSet::kLunarMonths, m_leapMonth};
        m_monthState.selection = wxNOT_FOUND;
    }
    if (previous == wxNOT_FOUND) {
        const LunarDate& lunar = m_grid.CurrentLunarDate();
        int index = lunar.month - 1;
        if (m_leapMonth != 0 &&
            (lunar.month > m_leapMonth || (lunar.month == m_leapMonth && lunar.leap != 0))) {
            ++index;
        }
        m_monthState.Select(index);
    } else if (previous < m_monthState.items.Count()) {
        // The position survives a refill, not the month.
        m_monthState.Select(previous);
    } else {
        m_monthState.Select(0);
    }
    ListsChanged();
}

void CalendarHostDialog::SyncSelectors()
{
    const int year = ListedYear();
    if (m_hasLists && year != m_yearState.selection + kFirstListedYear) {
        m_yearState.Select(year - kFirstListedYear);
    }
    if (m_hasLists) {
        m_monthState.selection = wxNOT_FOUND;
    }
    FillMonthList(year, MonthListFill::Refill);
    ListsChanged();
}

void CalendarHostDialog::MakeListWindows()
{
    const auto make = [&](SelectorList*& list, const Rect& rect, int id, std::string_view sample) {
        if (list != nullptr) {
            return;  // a list that exists is not touched, its visibility included
        }
        auto* made = new SelectorList();
        if (!m_showSelectorBar) {
            made->Hide();  // created hidden
        }
        if (!made->Create(this, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), -1))) {
            delete made;
            return;
        }
        made->SetFont(platform::DefaultGuiFont());
        // Empty or not, a list has the height of its font's items.
        made->SetSize(rect.Width(), ListHeightFor(*made, sample));
        list = made;
    };
    make(m_yearCombo, kYearListRect, kYearListId, kYearListSample);
    make(m_monthCombo, kMonthListRect, kMonthListId, kMonthListSample);
}

void CalendarHostDialog::UpdateLists()
{
    if (!m_hasLists) {
        return;
    }
    MakeListWindows();
    const auto update = [](SelectorList* list, const ListState& state, ItemSet& held) {
        if (list == nullptr) {
            return;
        }
        if (held != state.items) {
            // A list that already holds the same items keeps them.
            list->ReplaceItems(state.items.Texts());
            held = state.items;
        }
        if (list->GetSelection() != state.selection) {
            list->SetSelection(state.selection);
        }
    };
    update(m_yearCombo, m_yearState, m_yearItemsHeld);
    update(m_monthCombo, m_monthState, m_monthItemsHeld);
}

void CalendarHostDialog::ListsChanged()
{
    if (m_showSelectorBar && HasWindow(*this)) {
        RefreshRect(wxRect(0, 0, GetClientSize().x, kBarHeight), false);
    }
}

wxChoice* CalendarHostDialog::YearList()
{
    UpdateLists();
    return m_yearCombo;
}

wxChoice* CalendarHostDialog::MonthList()
{
    UpdateLists();
    return m_monthCombo;
}

void CalendarHostDialog::ApplySelection()
{
    const int yearIndex = m_hasLists ? m_yearState.selection : wxNOT_FOUND;
    const int monthIndex = m_hasLists ? m_monthState.selection : wxNOT_FOUND;
    if (yearIndex == wxNOT_FOUND || monthIndex == wxNOT_FOUND) {
        return;
    }
    const auto year = static_cast<std::uint16_t>(kFirstListedYear + yearIndex);
    const int n = monthIndex + 1;
    if (m_gregorianSelector) {
        const auto month = static_cast<std::uint16_t>(n);
        const std::uint16_t day =
            std::min(m_grid.CurrentGregorianDate().day, GregorianMonthLength(year, month));
        m_grid.SetDate(year, month, day, Notify::No);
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
    const std::uint16_t day = std::min(m_grid.CurrentLunarDate().day, LunarDaysOfMonth(year, month, leap));
    m_grid.SetLunarDate(year, month, day, leap, Notify::No);
}

void CalendarHostDialog::ShowSelectorBar(SelectorBar bar)
{
    const bool show = bar == SelectorBar::Shown;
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

void CalendarHostDialog::RefreshText()
{
    m_currentText = GridDateText();
    if (HasWindow(*this)) {
        Refresh(true);
    }
}

void CalendarHostDialog::PaintSelectorBar(wxDC& dc)
{
    BufferedDC drawing(&dc, Buffering::Unbuffered);
    const int clientWidth = GetClientSize().x;
    drawing.FillSolidRect(Rect{0, 0, clientWidth, kBarHeight}, kBarColour);
    drawing.SetTextColour(kTextColour);
    drawing.DrawText(m_currentText, Rect{kTextLeft, 0, clientWidth - kTextRightMargin, kBarHeight},
                     kTextRight | kTextVCenter | kTextSingleLine);
    drawing.RemoveDC();
}

void CalendarHostDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_showSelectorBar) {
        UpdateLists();  // the lists come into sight with the bar
        PaintSelectorBar(dc);
    }
}

// The bar and the grid cover the whole client area.
void CalendarHostDialog::OnEraseBackground(wxEraseEvent&) {}

bool CalendarHostDialog::OwnerBoxExists() const
{
    return m_ownerBox && !m_ownerBox->IsBeingDeleted();
}

void CalendarHostDialog::ClosePopup(DateOnClose date)
{
    if (m_childMode || m_closed) {
        return;  // what closing itself causes (deactivation, a second Esc) ends here
    }
    m_closed = true;
    if (m_ownerBox) {
        m_ownerBox->RaisePopupClosing();
    }
    if (OwnerBoxExists()) {
        if (date == DateOnClose::Restore && HasWindow(m_grid)) {
            m_grid.SetDate(m_savedDate.year, m_savedDate.month, m_savedDate.day, Notify::No);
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

void CalendarHostDialog::ReportToOwner()
{
    if (!OwnerBoxExists()) {
        return;
    }
    m_ownerBox->SetText(GridDateText());
}

void CalendarHostDialog::PlacePopup()
{
    if (m_childMode || m_holder == nullptr) {
        return;
    }
    const wxSize size = GetClientSize();
    const wxPoint position = PopupPosition(m_anchorRect, size, wxGetDisplaySize());
    m_holder->SetSize(position.x, position.y, size.x, size.y);
    Move(0, 0);
    m_holder->Refresh();
}

bool CalendarHostDialog::IsAListMenuShown() const
{
    return (m_yearCombo != nullptr && m_yearCombo->IsMenuShown()) ||
           (m_monthCombo != nullptr && m_monthCombo->IsMenuShown());
}

bool CalendarHostDialog::HandleActivate(Activation activation)
{
    if (activation == Activation::Active) {
        return false;
    }
    // The drop-down menu of one of the pop-up's own lists took the focus: not a click outside.
    // The holder gets the focus back when the menu closes.
    if (!IsAListMenuShown()) {
        ClosePopup(DateOnClose::Restore);
    }
    return true;
}

bool CalendarHostDialog::HandleChar(int keyCode)
{
    if (keyCode != kEscapeKey) {
        return false;
    }
    ClosePopup(DateOnClose::Restore);
    return true;
}

void CalendarHostDialog::HandleKeyDown(int keyCode)
{
    if (keyCode == WXK_ESCAPE) {
        ClosePopup(DateOnClose::Restore);
    }
}

void CalendarHostDialog::HandleLeftButtonDown(wxPoint screenPoint)
{
    if (!GetScreenRect().Contains(screenPoint)) {
        ClosePopup(DateOnClose::Restore);
    }
}

void CalendarHostDialog::OnHolderActivate(wxActivateEvent& event)
{
    if (!HandleActivate(event.GetActive() ? Activation::Active : Activation::Inactive)) {
        event.Skip();
    }
}

void CalendarHostDialog::OnChar(wxKeyEvent& event)
{
    if (!HandleChar(event.GetKeyCode())) {
        event.Skip();
    }
}

// Esc is looked at before the window it was meant for; it goes on to that window either way.
void CalendarHostDialog::OnCharHook(wxKeyEvent& event)
{
    HandleKeyDown(event.GetKeyCode());
    event.Skip();
}

void CalendarHostDialog::OnLButtonDown(wxMouseEvent& event)
{
    HandleLeftButtonDown(ClientToScreen(event.GetPosition()));
    event.Skip();
}

// A pick is made in a list in sight, which holds what its state holds but the new selection.
void CalendarHostDialog::OnYearSelChange(wxCommandEvent&)
{
    m_yearState.Select(m_yearCombo->GetSelection());
    FillMonthList(m_yearState.selection + kFirstListedYear, MonthListFill::Refill);
    ApplySelection();
    UpdateLists();
}

void CalendarHostDialog::OnMonthSelChange(wxCommandEvent&)
{
    m_monthState.Select(m_monthCombo->GetSelection());
    ApplySelection();
}

}  // namespace lunar
