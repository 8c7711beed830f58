#include "lunar/ui/selector_list.h"

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace lunar {

void SelectorList::ReplaceItems(const std::vector<wxString>& items)
{
    Set(wxArrayString(items.size(), items.data()));
}

#ifdef __WXGTK3__

// The toolkit has no interface for the menu's state; GTK's drop-down list tells it as a property.
bool SelectorList::IsMenuShown() const
{
    GtkWidget* widget = GetHandle();
    if (widget == nullptr || !GTK_IS_COMBO_BOX(widget)) {
        return false;
    }
    gboolean shown = FALSE;
    g_object_get(widget, "popup-shown", &shown, nullptr);
    return shown != FALSE;
}

#else

bool SelectorList::IsMenuShown() const
{
    return false;
}

#endif

}  // namespace lunar
