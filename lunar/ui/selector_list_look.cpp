#include "lunar/ui/selector_list_look.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace lunar {

#ifdef __WXGTK3__

namespace {

// The style-sheet name of the dialog's widget; the rules below apply to drop-down lists inside it.
constexpr const char* kDialogStyleName = "calendar-host-dialog";

// No minimum height and little padding on the list's button, and a small arrow. Only properties
// that GTK 3 knows: an unknown one is reported as a theme error at every start.
constexpr const char* kCompactListStyle =
    "#calendar-host-dialog combobox button {"
    "  min-height: 0; padding: 0 1px 0 3px; }"
    "#calendar-host-dialog combobox arrow {"
    "  min-width: 8px; min-height: 8px; }";

// The style sheet is loaded once for the screen and kept for the life of the program.
void InstallCompactListStyle()
{
    static const bool installed = [] {
        GdkScreen* screen = gdk_screen_get_default();
        if (screen == nullptr) {
            return false;
        }
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, kCompactListStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    (void)installed;
}

}  // namespace

void UseCompactSelectorLists(wxWindow& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    if (widget == nullptr) {
        return;
    }
    InstallCompactListStyle();
    gtk_widget_set_name(widget, kDialogStyleName);
}

#else

void UseCompactSelectorLists(wxWindow&) {}

#endif

}  // namespace lunar
