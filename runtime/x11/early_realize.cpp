/*
 * Has GTK realise a top-level window, passing over one without a widget.
 */
#include "runtime/x11/early_realize.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace runtime {

void RealizeBeforeShow(wxTopLevelWindow& window)
{
    if (GtkWidget* widget = window.GetHandle())
        gtk_widget_realize(widget);
}

}  // namespace runtime
