/*
 * Passes the pager hint to GTK for the window's widget, and does nothing without one.
 */
#include "runtime/x11/pager_hint.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace runtime {

void SetSkipPagerHint(wxTopLevelWindow& window, bool skip)
{
    if (GtkWidget* widget = window.GetHandle())
        gtk_window_set_skip_pager_hint(GTK_WINDOW(widget), skip ? TRUE : FALSE);
}

}  // namespace runtime
