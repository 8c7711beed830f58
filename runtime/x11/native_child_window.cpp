// X11 under GTK 3: the child is an X window of our own inside the top-level window's X window.
// Its input shape is empty, so the X server passes every press and pointer move to the top-level
// window, where GTK finds the wx window under the pointer as before.

#include "runtime/x11/native_child_window.h"

#include <wx/toplevel.h>

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace runtime {
namespace {

// A colour channel of 8 bits placed into a visual's channel mask.
unsigned long Channel(std::uint8_t value, unsigned long mask)
{
    // A zero mask has to leave here: std::countr_zero(0) is the full width of the type, and
    // shifting by that much is undefined.
    if (mask == 0)
        return 0;
    // The channel's highest value, once its mask is moved down to bit 0: 255 for an 8-bit channel,
    // 1023 for a 10-bit one.
    const unsigned long top = mask >> std::countr_zero(mask);
    // Scales 0..255 to 0..top, rounding to the nearest step, then moves the result back under the
    // mask. With a 10-bit channel, 128 gives (128 * 1023 + 127) / 255 = 514.
    return ((value * top + 127) / 255) << std::countr_zero(mask);
}

}  // namespace

std::unique_ptr<NativeChildWindow> NativeChildWindow::Create(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    // A top-level window is its own top-level parent, so it is turned away here: the child needs a
    // different window to lie in.
    if (top == nullptr || top == &window || !window.IsShownOnScreen() || window.GetHandle() == nullptr)
        return nullptr;
    GtkWidget* topWidget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* topWindow = topWidget != nullptr ? gtk_widget_get_window(topWidget) : nullptr;
    // There is no GdkWindow until the widget is realised, and under another GDK backend such as
    // Wayland it has no X window id.
    if (topWindow == nullptr || !GDK_IS_X11_WINDOW(topWindow))
        return nullptr;
    GdkDisplay* gdkDisplay = gdk_window_get_display(topWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const Window parent = GDK_WINDOW_XID(topWindow);

    // The empty input shape needs SHAPE 1.1.
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XShapeQueryExtension(display, &event, &error) || !XShapeQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 1))
        return nullptr;
    XWindowAttributes attributes{};
    // Pixel and Channel build pixel values from the visual's colour masks, which only mean
    // something for a direct colour layout such as TrueColor.
    if (XGetWindowAttributes(display, parent, &attributes) == 0 || attributes.visual->c_class != TrueColor ||
        attributes.depth < 24)
        return nullptr;

    const wxSize size = window.GetClientSize();
    XSetWindowAttributes set{};
    // With no background the server fills nothing on exposure until SetBackground names a pixmap.
    set.background_pixmap = None;
    set.border_pixel = 0;
    set.colormap = attributes.colormap;
    gdk_x11_display_error_trap_push(gdkDisplay);
    // XCreateWindow returns an id picked on the client before the server has answered, so a
    // failure shows only when the trap is popped. The window starts unmapped at 0,0; the first
    // Repaint places it and maps it if there is something to show.
    const Window xid =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(std::max(size.x, 1)),
                      static_cast<unsigned>(std::max(size.y, 1)), 0, attributes.depth, InputOutput,
                      attributes.visual, CWBackPixmap | CWBorderPixel | CWColormap, &set);
    // Setting the input shape from zero rectangles makes it empty; leaving the shape unset would
    // let the window take the pointer over its whole area.
    XShapeCombineRectangles(display, xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    // The error may come from the shape call alone, with the window already made, so it is
    // destroyed. That runs in a second trap because the window may equally not exist.
    if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0) {
        gdk_x11_display_error_trap_push(gdkDisplay);
        XDestroyWindow(display, xid);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        return nullptr;
    }
    return std::unique_ptr<NativeChildWindow>(
        new NativeChildWindow(window, topWidget, gdkDisplay, xid, attributes.visual, attributes.depth));
}

NativeChildWindow::NativeChildWindow(wxWindow& window, GtkWidget* top, GdkDisplay* gdkDisplay, Window xid,
                                     Visual* visual, int depth)
    : m_window(window),
      m_top(top),
      m_gdkDisplay(gdkDisplay),
      m_display(GDK_DISPLAY_XDISPLAY(gdkDisplay)),
      m_xid(xid),
      m_visual(visual),
      m_depth(depth)
{
    // The bits no colour mask covers are the alpha: masks 0xFF0000, 0xFF00 and 0xFF leave
    // 0xFF000000. Pixel sets them all, otherwise a compositor would show the pixels as
    // transparent.
    if (depth == 32)
        m_alpha = 0xFFFFFFFFul & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
}

NativeChildWindow::~NativeChildWindow()
{
    // The window may already have gone with its top-level window.
    Trapped([this] {
        XDestroyWindow(m_display, m_xid);
        XFlush(m_display);
    });
}

unsigned long NativeChildWindow::Pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    return Channel(red, m_visual->red_mask) | Channel(green, m_visual->green_mask) |
           Channel(blue, m_visual->blue_mask) | m_alpha;
}

// The id comes back even when the server cannot make the pixmap, so callers must judge by the
// result of Trapped, not by the id.
Pixmap NativeChildWindow::NewPixmap(wxSize size) const
{
    return XCreatePixmap(m_display, m_xid, static_cast<unsigned>(std::max(size.x, 1)),
                         static_cast<unsigned>(std::max(size.y, 1)), static_cast<unsigned>(m_depth));
}

void NativeChildWindow::SetBackground(Pixmap pixmap)
{
    // This changes what the server paints from now on, not what is on screen; Repaint's clear
    // brings the new background up.
    XSetWindowBackgroundPixmap(m_display, m_xid, pixmap);
}

void NativeChildWindow::SetVisiblePart(const wxRegion& visible)
{
    // Until the first call m_visiblePart holds nothing, so the first region is sent even if it
    // covers the whole window.
    if (m_visiblePart && m_visiblePart->IsEqual(visible))
        return;
    std::vector<XRectangle> rectangles;
    for (wxRegionIterator rect(visible); rect; ++rect)
        rectangles.push_back({static_cast<short>(rect.GetX()), static_cast<short>(rect.GetY()),
                              static_cast<unsigned short>(rect.GetWidth()),
                              static_cast<unsigned short>(rect.GetHeight())});
    // YXBanded promises the server that the rectangles come sorted in horizontal bands, so their
    // order must be kept. An empty region gives zero rectangles and hides the window entirely.
    XShapeCombineRectangles(m_display, m_xid, ShapeBounding, 0, 0, rectangles.data(),
                            static_cast<int>(rectangles.size()), ShapeSet, YXBanded);
    m_visiblePart = visible;
}

void NativeChildWindow::Repaint(bool content)
{
    // Following comes first so that the clear below paints the window at its new size.
    Follow(content);
    if (m_mapped)
        XClearWindow(m_display, m_xid);
    // Without the flush the requests could wait in Xlib's buffer until something else sends them.
    XFlush(m_display);
}

// Place, size and visibility of the wx window, from GTK's own layout (no server round trip).
void NativeChildWindow::Follow(bool content)
{
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(static_cast<GtkWidget*>(m_window.GetHandle()), m_top, 0, 0, &x, &y);
    const wxSize size = m_window.GetClientSize();
    // Requests go out only for a change, so repainting a still window, as for each animation
    // frame, costs no configure request. Placing comes before mapping, so the window does not come
    // up at an old position.
    if (x != m_position.x || y != m_position.y || size != m_placedSize) {
        XMoveResizeWindow(m_display, m_xid, x, y, static_cast<unsigned>(std::max(size.x, 1)),
                          static_cast<unsigned>(std::max(size.y, 1)));
        m_position = {x, y};
        m_placedSize = size;
    }
    const bool visible = m_window.IsShownOnScreen() && content;
    if (visible != m_mapped) {
        if (visible)
            XMapWindow(m_display, m_xid);
        else
            XUnmapWindow(m_display, m_xid);
        m_mapped = visible;
    }
}

void NativeChildWindow::PushErrorTrap() const
{
    gdk_x11_display_error_trap_push(m_gdkDisplay);
}

bool NativeChildWindow::PopErrorTrap() const
{
    // Popping waits for the server to handle the trapped requests, so each Trapped call can cost a
    // round trip; group requests in one call where possible.
    return gdk_x11_display_error_trap_pop(m_gdkDisplay) == 0;
}

}  // namespace runtime
