// X11 under GTK 3: the native child window is an X window of our own inside the top-level
// window's X window; each frame is a pixmap of the window's size, made the window's background
// when it comes up, so the server also repaints the window from it on every exposure without
// asking us. The window's input shape is empty, so the X server passes every press and pointer
// move to the top-level window, where GTK finds the wx window under the pointer as before.

#include "runtime/x11/native_frames.h"

#include <wx/toplevel.h>

#include <X11/Xlib.h>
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
    if (mask == 0)
        return 0;
    const unsigned long top = mask >> std::countr_zero(mask);
    return ((value * top + 127) / 255) << std::countr_zero(mask);
}

// True when some other shown child of `window`'s parent overlaps it.
bool HasOverlappingSibling(const wxWindow& window)
{
    const wxWindow* parent = window.GetParent();
    if (parent == nullptr)
        return false;
    for (const wxWindow* sibling : parent->GetChildren())
        if (sibling != &window && sibling->IsShown() && !sibling->IsTopLevel() &&
            sibling->GetRect().Intersects(window.GetRect()))
            return true;
    return false;
}

class X11Frames final : public NativeFrames {
public:
    X11Frames(wxWindow& window, GtkWidget* top, GdkDisplay* gdkDisplay, Window xid, Visual* visual, int depth)
        : m_window(window),
          m_top(top),
          m_gdkDisplay(gdkDisplay),
          m_display(GDK_DISPLAY_XDISPLAY(gdkDisplay)),
          m_xid(xid),
          m_visual(visual),
          m_depth(depth)
    {
        m_size = m_window.GetClientSize();
        if (depth == 32)
            m_alpha = 0xFFFFFFFFul & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    }

    ~X11Frames() override
    {
        gdk_x11_display_error_trap_push(m_gdkDisplay);
        ClearFrames();
        if (m_gc != nullptr)
            XFreeGC(m_display, m_gc);
        XDestroyWindow(m_display, m_xid);
        XFlush(m_display);
        gdk_x11_display_error_trap_pop_ignored(m_gdkDisplay);
    }

    void ClearFrames() override
    {
        // The window lets go of its background first, so no pixmap it shows is freed under it.
        XSetWindowBackgroundPixmap(m_display, m_xid, None);
        for (const Pixmap pixmap : m_pixmaps)
            XFreePixmap(m_display, pixmap);
        m_pixmaps.clear();
        m_size = m_window.GetClientSize();
    }

    bool AddFrame(std::span<const std::uint8_t> rgb, int width, int height, wxColour background) override
    {
        if (m_size.x <= 0 || m_size.y <= 0 ||
            rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
            return false;
        const auto w = static_cast<unsigned>(m_size.x), h = static_cast<unsigned>(m_size.y);
        XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                                     w, h, 32, 0);
        if (image == nullptr)
            return false;
        std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * h);
        image->data = data.data();
        const unsigned long fill = Pixel(background.Red(), background.Green(), background.Blue());
        for (int y = 0; y < m_size.y; ++y)
            for (int x = 0; x < m_size.x; ++x) {
                if (x < width && y < height) {
                    // x in [0, width), y in [0, height)
                    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x);
                    const std::uint8_t* p = &rgb[at * 3];
                    XPutPixel(image, x, y, Pixel(p[0], p[1], p[2]));
                } else {
                    XPutPixel(image, x, y, fill);
                }
            }
        gdk_x11_display_error_trap_push(m_gdkDisplay);
        const Pixmap pixmap = XCreatePixmap(m_display, m_xid, w, h, static_cast<unsigned>(m_depth));
        if (m_gc == nullptr)
            m_gc = XCreateGC(m_display, pixmap, 0, nullptr);
        XPutImage(m_display, pixmap, m_gc, image, 0, 0, 0, 0, w, h);
        image->data = nullptr;  // the pixels belong to `data`
        XDestroyImage(image);
        if (gdk_x11_display_error_trap_pop(m_gdkDisplay) != 0) {
            gdk_x11_display_error_trap_push(m_gdkDisplay);
            XFreePixmap(m_display, pixmap);
            gdk_x11_display_error_trap_pop_ignored(m_gdkDisplay);
            return false;
        }
        m_pixmaps.push_back(pixmap);
        return true;
    }

    std::size_t FrameCount() const override { return m_pixmaps.size(); }

    bool ReadFrame(std::size_t index, std::span<std::uint8_t> rgb, int width, int height) const override
    {
        width = std::min(width, m_size.x);
        height = std::min(height, m_size.y);
        if (index >= m_pixmaps.size() || width <= 0 || height <= 0 ||
            rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
            return false;
        gdk_x11_display_error_trap_push(m_gdkDisplay);
        XImage* image = XGetImage(m_display, m_pixmaps[index], 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        gdk_x11_display_error_trap_pop_ignored(m_gdkDisplay);
        if (image == nullptr)
            return false;
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            const unsigned long top = mask >> std::countr_zero(mask);
            return static_cast<std::uint8_t>((((pixel & mask) >> std::countr_zero(mask)) * 255 + top / 2) /
                                             top);
        };
        std::uint8_t* out = rgb.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, out += 3) {
                const unsigned long pixel = XGetPixel(image, x, y);
                out[0] = channel(pixel, m_visual->red_mask);
                out[1] = channel(pixel, m_visual->green_mask);
                out[2] = channel(pixel, m_visual->blue_mask);
            }
        XDestroyImage(image);
        return true;
    }

    void Show(std::size_t index) override
    {
        if (index < m_pixmaps.size())
            XSetWindowBackgroundPixmap(m_display, m_xid, m_pixmaps[index]);
        FollowWindow();
        if (m_mapped)
            XClearWindow(m_display, m_xid);
        XFlush(m_display);
    }

private:
    unsigned long Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        return Channel(r, m_visual->red_mask) | Channel(g, m_visual->green_mask) |
               Channel(b, m_visual->blue_mask) | m_alpha;
    }

    // Place, size and visibility of the wx window, from GTK's own layout (no server round trip).
    void FollowWindow()
    {
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(static_cast<GtkWidget*>(m_window.GetHandle()), m_top, 0, 0, &x, &y);
        const wxSize size = m_window.GetClientSize();
        if (x != m_position.x || y != m_position.y || size != m_placedSize) {
            XMoveResizeWindow(m_display, m_xid, x, y, static_cast<unsigned>(std::max(size.x, 1)),
                              static_cast<unsigned>(std::max(size.y, 1)));
            m_position = {x, y};
            m_placedSize = size;
        }
        const bool visible = m_window.IsShownOnScreen() && !m_pixmaps.empty();
        if (visible != m_mapped) {
            if (visible)
                XMapWindow(m_display, m_xid);
            else
                XUnmapWindow(m_display, m_xid);
            m_mapped = visible;
        }
    }

    wxWindow& m_window;
    GtkWidget* m_top;
    GdkDisplay* m_gdkDisplay;
    Display* m_display;
    Window m_xid;
    Visual* m_visual;
    int m_depth;
    unsigned long m_alpha = 0;  // alpha bits of a 32-bit visual: opaque
    GC m_gc = nullptr;
    std::vector<Pixmap> m_pixmaps;
    wxSize m_size;  // of the pixmaps
    wxPoint m_position{-1, -1};
    wxSize m_placedSize;
    bool m_mapped = false;
};

}  // namespace

std::unique_ptr<NativeFrames> NativeFrames::Create(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    if (top == nullptr || top == &window || !window.IsShownOnScreen() || HasOverlappingSibling(window))
        return nullptr;
    GtkWidget* topWidget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* topWindow = topWidget != nullptr ? gtk_widget_get_window(topWidget) : nullptr;
    if (topWindow == nullptr || !GDK_IS_X11_WINDOW(topWindow) || window.GetHandle() == nullptr)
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
    if (XGetWindowAttributes(display, parent, &attributes) == 0 || attributes.visual->c_class != TrueColor ||
        attributes.depth < 24)
        return nullptr;

    const wxSize size = window.GetClientSize();
    XSetWindowAttributes set{};
    set.background_pixmap = None;
    set.border_pixel = 0;
    set.colormap = attributes.colormap;
    gdk_x11_display_error_trap_push(gdkDisplay);
    const Window xid =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(std::max(size.x, 1)),
                      static_cast<unsigned>(std::max(size.y, 1)), 0, attributes.depth, InputOutput,
                      attributes.visual, CWBackPixmap | CWBorderPixel | CWColormap, &set);
    XShapeCombineRectangles(display, xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0) {
        gdk_x11_display_error_trap_push(gdkDisplay);
        XDestroyWindow(display, xid);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        return nullptr;
    }
    return std::make_unique<X11Frames>(window, topWidget, gdkDisplay, xid, attributes.visual,
                                       attributes.depth);
}

}  // namespace runtime
