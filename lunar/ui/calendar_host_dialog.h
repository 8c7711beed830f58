// The dialog that carries a month grid under a 30-pixel selector bar: a year list, a month list
// and, on the right, the grid's date as text. Picking a year or a month moves the grid there.
//
// Two modes. Child mode: a child window of a month-calendar unit, which owns the dialog as a
// member and drives it; the closing behaviour is off. Pop-up mode: a window inside a top-level
// holder that opens below a drop-down date box and closes on Esc, on deactivation and on a click
// outside it, telling the box and handing it the date text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <wx/choice.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "lunar/lunar_date.h"
#include "lunar/ui/drawing_descriptions.h"
#include "lunar/ui/month_grid.h"
#include "lunar/ui/selector_list.h"

class wxDC;
class wxFrame;

namespace lunar {

// The window that opens a pop-up calendar: it hears of the closing and takes the date text.
class CalendarPopupOwner : public wxWindow {
public:
    using wxWindow::wxWindow;
    // Raises the owner's own pop-up-closing event.
    virtual void RaisePopupClosing() = 0;
    // The pop-up's date text, GBK.
    virtual void SetText(const std::string& text) = 0;
};

// Names of the Gregorian months for the month list: entry 0 empty, then "一月" .. "十二月" (GBK).
const std::array<std::string, 13>& GregorianMonthNames();

// The date text of a Gregorian date in `format`; an empty format stands for the default calendar
// format. GBK in and out.
std::string FormatDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                           const std::string& format);

// Where a pop-up of size `popup` opens for a box at `anchor` (screen pixels) on a screen of
// `screen`: below the box with left edges aligned; right-aligned with the box when it would leave
// the screen on the right; above the box when it would leave it at the bottom; never below 0.
wxPoint PopupPosition(const Rect& anchor, wxSize popup, wxSize screen);

// Whether the selector bar (and its lists) is shown above the grid.
enum class SelectorBar : bool { Hidden, Shown };
// What a closing pop-up does with the grid's date: keeps it, or puts back the date it opened on.
enum class DateOnClose : bool { Keep, Restore };
// Whether the month list takes its items anew or only a new selection.
enum class MonthListFill : bool { KeepItems, Refill };
// The activation state of the pop-up's holder window.
enum class Activation : bool { Inactive, Active };

class CalendarHostDialog : public wxWindow {
public:
    static constexpr int kGridId = 2046;
    static constexpr int kYearListId = 1019;
    static constexpr int kMonthListId = 1020;
    static constexpr int kBarHeight = 30;  // pixels, when the bar is shown
    static constexpr int kFirstListedYear = 1902;
    static constexpr int kLastListedYear = 2047;
    static constexpr platform::Colour kBarColour = 0xB68A86;   // 0x00BBGGRR
    static constexpr platform::Colour kTextColour = 0xFFFFFF;  // white

    // Positions in pixels of the dialog's client area (right and bottom exclusive). A list's
    // bottom bounds its dropped-down list.
    static constexpr Rect kYearListRect{3, 4, 105, 250};
    static constexpr Rect kMonthListRect{107, 4, 168, 200};
    static constexpr int kTextLeft = 175;  // the date text's box: x 175 .. client width - 5
    static constexpr int kTextRightMargin = 5;

    // No window yet: Create makes it. `parent` is the window a pop-up opens for; the unit passes
    // none and names itself as parent at Create.
    explicit CalendarHostDialog(wxWindow* parent = nullptr);
    ~CalendarHostDialog() override;

    // Creates the window from one of the two templates. Child template: a child of `parent`.
    // Pop-up template: inside a new top-level holder, placed by PlacePopup. Then runs the
    // creation steps (size, grid, text, saved date). False when a window cannot be made.
    bool Create(std::string_view templateName, wxWindow* parent);

    void FillSelectors();
    void SyncSelectors();
    void ShowSelectorBar(SelectorBar bar);
    void RefreshText();
    void GetDialogSize(int& width, int& height) const;
    int SelectorBarHeight() const;

    // Pop-up mode only; both do nothing in child mode.
    void ClosePopup(DateOnClose date);
    void ReportToOwner();

    // The closing inputs, as the event handlers pass them on; each returns true when it consumed
    // the input. Tests drive them directly.
    bool HandleActivate(Activation activation);
    bool HandleChar(int keyCode);
    void HandleKeyDown(int keyCode);
    void HandleLeftButtonDown(wxPoint screenPoint);

    // Draws the selector bar onto `dc` (the painter of the paint event when the bar is shown).
    void PaintSelectorBar(wxDC& dc);

    // True from construction until creation has completed, and again once a pop-up began to
    // close.
    bool IsClosed() const { return m_closed; }
    // The top-level window that holds a pop-up; nullptr in child mode.
    wxFrame* PopupHolder() const { return m_holder; }
    // The lists, nullptr until FillSelectors has given the dialog its lists, made and brought up
    // to date first.
    wxChoice* YearList();
    wxChoice* MonthList();
    // The lists as they are, without making them or bringing them up to date: what a list out of
    // sight holds, nullptr for lists never seen or asked for.
    const wxChoice* YearListAsIs() const { return m_yearCombo; }
    const wxChoice* MonthListAsIs() const { return m_monthCombo; }

    // The grid under the bar; its owners set its notify target, date and mode.
    MonthGrid& Grid() { return m_grid; }
    const MonthGrid& Grid() const { return m_grid; }
    // The grid's date as text (GBK), as the bar shows it; RefreshText brings it up to date.
    const std::string& CurrentText() const { return m_currentText; }
    // The format of the current text; empty stands for the default calendar format. RefreshText
    // applies it.
    void SetFormatText(const std::string& format) { m_formatText = format; }
    // What the lists offer: lunar or Gregorian years and months. FillSelectors applies it.
    void SetSelectorMode(GridMode mode) { m_gregorianSelector = mode == GridMode::Gregorian; }
    bool IsGregorianSelector() const { return m_gregorianSelector; }
    // Makes the dialog a child of its owner with every pop-up action off; before Create.
    void UseChildMode() { m_childMode = true; }
    bool IsChildMode() const { return m_childMode; }
    bool IsSelectorBarShown() const { return m_showSelectorBar; }
    // Pop-up mode: the box that opens the pop-up, and its rectangle in screen pixels, below which
    // the pop-up opens; both before Create.
    void SetOwnerBox(CalendarPopupOwner* box) { m_ownerBox = box; }
    CalendarPopupOwner* OwnerBox() const { return m_ownerBox.get(); }
    void SetAnchorRect(const Rect& rect) { m_anchorRect = rect; }
    const Rect& AnchorRect() const { return m_anchorRect; }
    // The grid's date when the window was made; a cancelled pop-up puts the grid back on it.
    const LunarDate& SavedDate() const { return m_savedDate; }
    // The leap month (1..12, 0 = none) of the lunar year the month list shows.
    std::int32_t LeapMonth() const { return m_leapMonth; }

private:
    // Members in the order the design gives them.
    MonthGrid m_grid;
    Rect m_anchorRect;                         // pop-up: the owner box in screen pixels
    std::int32_t m_leapMonth = 0;              // leap month of the listed lunar year, 0 = none
    std::string m_currentText;                 // the grid's date as text (GBK), drawn in the bar
    std::string m_formatText;                  // empty stands for the default calendar format
    wxWeakRef<CalendarPopupOwner> m_ownerBox;  // pop-up: the box that opened it
    bool m_closed = true;
    bool m_gregorianSelector = false;  // true lists Gregorian years and months
    LunarDate m_savedDate;             // the grid's date when the window was created
    // Children of the dialog. FillSelectors gives the dialog its lists (m_hasLists); what they
    // hold is kept in m_yearState and m_monthState, and their windows are made and handed it only
    // once they are seen or asked for (YearList, MonthList): a unit out of sight never makes
    // them, and a list in sight is refilled only with other items.
    bool m_hasLists = false;
    SelectorList* m_yearCombo = nullptr;
    SelectorList* m_monthCombo = nullptr;
    bool m_childMode = false;  // true: a child of the unit; pop-up actions are off
    bool m_showSelectorBar = true;

    // Internal steps.
    // The grid's Gregorian date in the format text.
    std::string GridDateText() const;
    // The grid's year in the selector mode's calendar: the year the year list selects.
    int ListedYear() const;
    void SetDefaults();
    void FillMonthList(int year, MonthListFill fill);
    void ApplySelection();
    void PlacePopup();

    // The pixel height of a selector list whose items look like `sample` (GBK), in the font of
    // `probe`, an empty list: measured once per font and sample, on the probe.
    static int ListHeightFor(wxChoice& probe, std::string_view sample);

    // One of the fixed item lists of the selector lists; its texts are made only when a list
    // first shows them.
    struct ItemSet {
        enum Kind { kNone, kGregorianYears, kLunarYears, kGregorianMonths, kLunarMonths };
        Kind kind = kNone;
        int leapMonth = 0;  // kLunarMonths: 1..12 behind its regular month, 0 = none

        int Count() const;
        const std::vector<wxString>& Texts() const;
        friend bool operator==(const ItemSet&, const ItemSet&) = default;
    };
    // What a selector list is to show: its items and the selected index (wxNOT_FOUND: none).
    struct ListState {
        ItemSet items;
        int selection = wxNOT_FOUND;

        // Selects index, or clears the selection when the list has no such item.
        void Select(int index) { selection = index >= 0 && index < items.Count() ? index : wxNOT_FOUND; }
    };

    void OnCreate();
    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnYearSelChange(wxCommandEvent& event);
    void OnMonthSelChange(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnHolderActivate(wxActivateEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    bool OwnerBoxExists() const;
    bool IsAListMenuShown() const;
    // Makes the list windows that are not made yet, each at its rectangle with the height of its
    // font's items, hidden with the bar.
    void MakeListWindows();
    // Makes the lists' windows if need be and hands them what their states hold: the items in one
    // step when they changed, then the selection.
    void UpdateLists();
    // Asks for a repaint of the bar, so that lists in sight catch up with their states.
    void ListsChanged();

    wxWindow* m_templateParent;
    wxFrame* m_holder = nullptr;
    ListState m_yearState;
    ListState m_monthState;
    ItemSet m_yearItemsHeld;  // what the lists hold now
    ItemSet m_monthItemsHeld;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace lunar
