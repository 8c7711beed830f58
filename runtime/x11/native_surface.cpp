// X11 under GTK 3: the pixmap is drawn through a cairo Xlib surface, the surface GTK itself
// paints windows on, and is the native child window's background.

#include "runtime/x11/native_surface.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cairo-xlib.h>
#include <cairo.h>

#include "runtime/x11/native_child_window.h"

namespace runtime {
namespace {

class X11Surface final : public NativeSurface {
public:
    X11Surface(wxWindow& window, std::unique_ptr<NativeChildWindow> child)
        : m_window(window),
          m_child(std::move(child))
    {
    }

    ~X11Surface() override { DropPixmap(); }

    bool Paint(const std::function<void(wxDC&)>& draw, const wxRegion& visible) override
    {
        const wxSize size = m_window.GetClientSize();
        if (size.x <= 0 || size.y <= 0)
            return false;
        if (m_surface == nullptr || size != m_size) {
            DropPixmap();
            if (!NewPixmap(size))
                return false;
        }
        cairo_t* cairo = cairo_create(m_surface);
        {
            // The DC owns the graphics context, which holds its own reference to `cairo`.
            wxGCDC dc(wxGraphicsContext::CreateFromNative(cairo));
            draw(dc);
        }
        cairo_destroy(cairo);
        cairo_surface_flush(m_surface);
        m_painted = true;
        Follow(visible);
        return true;
    }

    void Follow(const wxRegion& visible) override
    {
        m_child->SetVisiblePart(visible);
        m_child->Repaint(m_painted && m_window.GetClientSize() == m_size);
    }

    bool FitsWindow() const override { return m_painted && m_window.GetClientSize() == m_size; }

private:
    bool NewPixmap(wxSize size)
    {
        Pixmap pixmap = None;
        const bool created = m_child->Trapped([&] { pixmap = m_child->NewPixmap(size); });
        if (!created) {
            m_child->Trapped([&] { XFreePixmap(m_child->XDisplay(), pixmap); });
            return false;
        }
        cairo_surface_t* surface =
            cairo_xlib_surface_create(m_child->XDisplay(), pixmap, m_child->XVisual(), size.x, size.y);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            m_child->Trapped([&] { XFreePixmap(m_child->XDisplay(), pixmap); });
            return false;
        }
        m_pixmap = pixmap;
        m_surface = surface;
        m_size = size;
        m_painted = false;
        m_child->SetBackground(m_pixmap);
        return true;
    }

    void DropPixmap()
    {
        if (m_surface == nullptr)
            return;
        // The window lets go of its background first, so no pixmap it shows is freed under it.
        m_child->Trapped([this] {
            m_child->SetBackground(None);
            cairo_surface_destroy(m_surface);
            XFreePixmap(m_child->XDisplay(), m_pixmap);
        });
        m_surface = nullptr;
        m_pixmap = None;
        m_painted = false;
    }

    wxWindow& m_window;
    std::unique_ptr<NativeChildWindow> m_child;
    Pixmap m_pixmap = None;
    cairo_surface_t* m_surface = nullptr;
    wxSize m_size;
    bool m_painted = false;  // the pixmap holds the window's pixels
};

}  // namespace

std::unique_ptr<NativeSurface> NativeSurface::Create(wxWindow& window)
{
    std::unique_ptr<NativeChildWindow> child = NativeChildWindow::Create(window);
    if (!child)
        return nullptr;
    return std::make_unique<X11Surface>(window, std::move(child));
}

}  // namespace runtime
