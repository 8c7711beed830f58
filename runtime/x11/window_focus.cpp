#include "runtime/x11/window_focus.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace runtime {

void PresentShownWindow(wxTopLevelWindow& window)
{
    // On X11 the request for the focus carries the server's present time, which window managers
    // that guard against focus stealing weigh against the times of other windows; the toolkit's
    // own request would carry the time of the program's last input event, and at start-up there
    // is none.
    GtkWidget* widget = window.GetHandle();
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow))
        gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_get_server_time(gdkWindow));
    else
        window.Raise();
}

}  // namespace runtime
