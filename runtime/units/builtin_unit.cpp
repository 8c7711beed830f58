/*
 * Gives a window fixed font and colours, and carries the common properties between a unit's window
 * and a CommonProperties record. Reading copies the live window's rectangle, visibility and
 * enabled state into the record; applying pushes one indexed value back. Both do nothing for a
 * unit without a window.
 */
#include "runtime/units/builtin_unit.h"

#include <wx/settings.h>

#include <algorithm>

#include "platform/gui/default_gui_font.h"

namespace runtime {

void SetFixedAttributes(wxWindow& window)
{
    window.SetOwnFont(platform::DefaultGuiFont());
    window.SetOwnForegroundColour(*wxBLACK);
    window.SetOwnBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void ReadWindowCommon(wxWindow* window, CommonProperties& common)
{
    if (window == nullptr)
        return;
    const wxRect rect = window->GetRect();
    common.left = rect.x;
    common.top = rect.y;
    common.width = rect.width;
    common.height = rect.height;
    common.visible = window->IsShown();
    common.disabled = !window->IsEnabled();
}

void ApplyWindowCommon(wxWindow* window, PropertyIndex index, const CommonProperties& common)
{
    if (window == nullptr)
        return;
    // Move and SetSize take values in pairs, so the partner comes from the window as it stands,
    // and applying one property never disturbs the other.
    const wxRect rect = window->GetRect();
    switch (index) {
    case kPropertyLeft: window->Move(common.left, rect.y); break;
    case kPropertyTop: window->Move(rect.x, common.top); break;
    // A negative size is shown as none at all; the toolkit refuses it.
    case kPropertyWidth: window->SetSize(std::max(common.width, 0), rect.height); break;
    case kPropertyHeight: window->SetSize(rect.width, std::max(common.height, 0)); break;
    case kPropertyVisible: window->Show(common.visible); break;
    case kPropertyDisabled: window->Enable(!common.disabled); break;
    default: break;  // the tag is the runtime's alone; the mouse pointer is stored only
    }
}

}  // namespace runtime
