// X11 under GTK 3: each frame is a pixmap of the window's size, made the native child window's
// background when it comes up.

#include "runtime/x11/native_frames.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "runtime/x11/native_child_window.h"

namespace runtime {
namespace {

// True when some other shown child of `window`'s parent overlaps it.
bool HasOverlappingSibling(const wxWindow& window)
{
    const wxWindow* parent = window.GetParent();
    if (parent == nullptr)
        return false;
    // Both rectangles are in the parent's coordinates. Rectangles that only touch do not count:
    // one at x 0 of width 100 and one at x 100 share no pixel. Top-level children are skipped,
    // having windows of their own outside the parent.
    for (const wxWindow* sibling : parent->GetChildren())
        if (sibling != &window && sibling->IsShown() && !sibling->IsTopLevel() &&
            sibling->GetRect().Intersects(window.GetRect()))
            return true;
    return false;
}

// Does the costly work up front: AddFrame converts and uploads a whole frame, and Show merely
// switches the child window's background to a pixmap already on the server. Every pixmap held has
// the size m_size, which is taken at construction and again in ClearFrames, so after a resize the
// frames must be cleared and added anew to fit.
class X11Frames final : public NativeFrames {
public:
    X11Frames(wxWindow& window, std::unique_ptr<NativeChildWindow> child)
        : m_window(window),
          m_child(std::move(child)),
          m_display(m_child->XDisplay())
    {
        m_size = m_window.GetClientSize();
    }

    ~X11Frames() override
    {
        // The body runs before m_child is destroyed, so the native window can still be told to
        // drop its background. The trap covers the case where that window has already gone with
        // its top-level window.
        m_child->Trapped([this] {
            ClearFrames();
            if (m_gc != nullptr)
                XFreeGC(m_display, m_gc);
        });
    }

    void ClearFrames() override
    {
        // The window lets go of its background first, so no pixmap it shows is freed under it.
        m_child->SetBackground(None);
        for (const Pixmap pixmap : m_pixmaps)
            XFreePixmap(m_display, pixmap);
        m_pixmaps.clear();
        // Safe to change only now that no pixmap of the old size is left.
        m_size = m_window.GetClientSize();
    }

    bool AddFrame(std::span<const std::uint8_t> rgb, int width, int height, wxColour background) override
    {
        // The length check keeps the pixel reads below inside `rgb`; widening before multiplying
        // keeps a large frame from overflowing int.
        if (m_size.x <= 0 || m_size.y <= 0 ||
            rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
            return false;
        const auto w = static_cast<unsigned>(m_size.x), h = static_cast<unsigned>(m_size.y);
        // With no data and 0 bytes per line, Xlib works out the row length from width, depth and
        // the 32-bit padding. The buffer is then sized from it: at 32 bits per pixel, a 100 pixel
        // row takes 400 bytes.
        XImage* image = XCreateImage(m_display, m_child->XVisual(), static_cast<unsigned>(m_child->Depth()),
                                     ZPixmap, 0, nullptr, w, h, 32, 0);
        if (image == nullptr)
            return false;
        std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * h);
        image->data = data.data();
        const unsigned long fill = m_child->Pixel(background.Red(), background.Green(), background.Blue());
        for (int y = 0; y < m_size.y; ++y)
            for (int x = 0; x < m_size.x; ++x) {
                // Crops and pads in one pass: for a 3 x 5 frame in a 4 x 2 window, column 3 gets
                // the fill and rows 2 to 4 are dropped.
                if (x < width && y < height) {
                    // x in [0, width), y in [0, height)
                    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x);
                    const std::uint8_t* p = &rgb[at * 3];
                    XPutPixel(image, x, y, m_child->Pixel(p[0], p[1], p[2]));
                } else {
                    XPutPixel(image, x, y, fill);
                }
            }
        Pixmap pixmap = None;
        const bool uploaded = m_child->Trapped([&] {
            pixmap = m_child->NewPixmap(m_size);
            // A GC needs a drawable to be created from, so it waits for the first pixmap; it then
            // serves later ones, which share its depth and screen.
            if (m_gc == nullptr)
                m_gc = XCreateGC(m_display, pixmap, 0, nullptr);
            XPutImage(m_display, pixmap, m_gc, image, 0, 0, 0, 0, w, h);
        });
        // XDestroyImage would otherwise call free on memory the vector owns.
        image->data = nullptr;  // the pixels belong to `data`
        XDestroyImage(image);
        if (!uploaded) {
            // The upload may have failed after the pixmap was made, or because it never was, so
            // freeing it needs its own trap.
            m_child->Trapped([&] { XFreePixmap(m_display, pixmap); });
            return false;
        }
        m_pixmaps.push_back(pixmap);
        return true;
    }

    std::size_t FrameCount() const override { return m_pixmaps.size(); }

    bool ReadFrame(std::size_t index, std::span<std::uint8_t> rgb, int width, int height) const override
    {
        // XGetImage fails for an area reaching outside the pixmap, so the request is cut to the
        // pixmap's size.
        width = std::min(width, m_size.x);
        height = std::min(height, m_size.y);
        if (index >= m_pixmaps.size() || width <= 0 || height <= 0 ||
            rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
            return false;
        XImage* image = nullptr;
        // The trap's result is not needed: a failed read leaves `image` null.
        m_child->Trapped([&] {
            image = XGetImage(m_display, m_pixmaps[index], 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
        });
        if (image == nullptr)
            return false;
        const Visual* visual = m_child->XVisual();
        // The reverse of NativeChildWindow::Pixel, rounded to nearest: 514 in a 10-bit channel
        // gives (514 * 255 + 511) / 1023 = 128, the value it was made from.
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            const unsigned long top = mask >> std::countr_zero(mask);
            return static_cast<std::uint8_t>((((pixel & mask) >> std::countr_zero(mask)) * 255 + top / 2) /
                                             top);
        };
        std::uint8_t* out = rgb.data();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, out += 3) {
                const unsigned long pixel = XGetPixel(image, x, y);
                out[0] = channel(pixel, visual->red_mask);
                out[1] = channel(pixel, visual->green_mask);
                out[2] = channel(pixel, visual->blue_mask);
            }
        XDestroyImage(image);
        return true;
    }

    void Show(std::size_t index) override
    {
        // An index out of range keeps the present background. With no frames at all, Repaint gets
        // false and unmaps the window, so the wx window under it shows.
        if (index < m_pixmaps.size())
            m_child->SetBackground(m_pixmaps[index]);
        m_child->Repaint(!m_pixmaps.empty());
    }

private:
    wxWindow& m_window;
    // Must stay declared before m_display, whose initialiser reads it: members are initialised in
    // declaration order.
    std::unique_ptr<NativeChildWindow> m_child;
    Display* m_display;
    GC m_gc = nullptr;
    std::vector<Pixmap> m_pixmaps;
    wxSize m_size;  // of the pixmaps
};

}  // namespace

std::unique_ptr<NativeFrames> NativeFrames::Create(wxWindow& window)
{
    // Checked only here, so a sibling moved over the window later is not noticed.
    if (HasOverlappingSibling(window))
        return nullptr;
    std::unique_ptr<NativeChildWindow> child = NativeChildWindow::Create(window);
    if (!child)
        return nullptr;
    return std::make_unique<X11Frames>(window, std::move(child));
}

}  // namespace runtime
