#include "runtime/x11/window_opacity.h"

#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace runtime {
namespace {

constexpr const char* kOpacityAtom = "_NET_WM_WINDOW_OPACITY";

// The X11 display and window of a realised top-level window, or false.
bool X11WindowOf(wxTopLevelWindow& window, Display*& display, Window& xid)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
    xid = GDK_WINDOW_XID(gdkWindow);
    return true;
}

}  // namespace

int OpacityLevelFrom(const std::int32_t* requested)
{
    if (requested == nullptr || *requested < 0 || *requested > 255)
        return 255;
    return *requested;
}

void SetWindowOpacity(wxTopLevelWindow& window, int level)
{
    level = std::clamp(level, 0, 255);
    // The toolkit's own opacity (wx accepts it only before a window is shown, so GTK is asked
    // directly); a compositor that reads it applies it.
    if (GtkWidget* widget = window.GetHandle())
        gtk_widget_set_opacity(widget, level / 255.0);
    // GTK removes the property for a fully opaque window; we write it for every level, so that
    // the window reads as layered at 255 too.
    Display* display = nullptr;
    Window xid = 0;
    if (!X11WindowOf(window, display, xid))
        return;
    const unsigned long value =
        static_cast<unsigned long>(0xFFFFFFFFull * static_cast<unsigned>(level) / 255);
    XChangeProperty(display, xid, XInternAtom(display, kOpacityAtom, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
}

std::int64_t WindowOpacityProperty(wxTopLevelWindow& window)
{
    Display* display = nullptr;
    Window xid = 0;
    if (!X11WindowOf(window, display, xid))
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::int64_t result = -1;
    if (XGetWindowProperty(display, xid, XInternAtom(display, kOpacityAtom, False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        result = static_cast<std::int64_t>(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul);
    if (data != nullptr)
        XFree(data);
    return result;
}

}  // namespace runtime
