// A native X child window of our own that lies over a wx window inside its top-level window and
// shows a server-side pixmap as its background, so that the server repaints it on every exposure
// without asking us, and putting new pixels on screen costs no toolkit draw cycle. It takes no
// input: presses and the pointer go to the wx window under it as before. Used by the picture box
// for its animation frames and by labels for their text.
#pragma once

#include <wx/region.h>
#include <wx/window.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>

typedef struct _GdkDisplay GdkDisplay;
typedef struct _GtkWidget GtkWidget;

namespace runtime {

class NativeChildWindow {
public:
    // The child window for `window`, which must be shown on screen in a realised top-level window
    // on an X11 display with a true-colour visual of 24 bits or more; none otherwise.
    static std::unique_ptr<NativeChildWindow> Create(wxWindow& window);
    ~NativeChildWindow();
    NativeChildWindow(const NativeChildWindow&) = delete;
    NativeChildWindow& operator=(const NativeChildWindow&) = delete;

    Display* XDisplay() const { return m_display; }
    Window Xid() const { return m_xid; }
    Visual* XVisual() const { return m_visual; }
    int Depth() const { return m_depth; }
    // The pixel value of an opaque colour in the window's visual.
    unsigned long Pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    // A pixmap of the window's depth and `size` (at least 1 x 1); errors are reported to the
    // error trap the call runs in.
    Pixmap NewPixmap(wxSize size) const;
    // The pixmap the server shows in the window, None for none (the window is then left as it
    // was drawn); the caller keeps it alive while it is shown.
    void SetBackground(Pixmap pixmap);
    // Only `visible` (in the wx window's coordinates) of the window is shown; the rest shows what
    // lies under it. The whole window until this is called.
    void SetVisiblePart(const wxRegion& visible);
    // Follows the wx window's place, size and visibility (shown only while `content` is true),
    // then repaints the window from its background.
    void Repaint(bool content);

    // Runs X calls whose errors (a window or pixmap the server no longer has) are to be ignored;
    // true when none occurred.
    template <typename Calls>
    bool Trapped(Calls&& calls) const
    {
        PushErrorTrap();
        calls();
        return PopErrorTrap();
    }

private:
    NativeChildWindow(wxWindow& window, GtkWidget* top, GdkDisplay* gdkDisplay, Window xid, Visual* visual,
                      int depth);
    void Follow(bool content);
    void PushErrorTrap() const;
    bool PopErrorTrap() const;

    wxWindow& m_window;
    GtkWidget* m_top;
    GdkDisplay* m_gdkDisplay;
    Display* m_display;
    Window m_xid;
    Visual* m_visual;
    int m_depth;
    unsigned long m_alpha = 0;  // alpha bits of a 32-bit visual: opaque
    wxPoint m_position{-1, -1};
    wxSize m_placedSize;
    std::optional<wxRegion> m_visiblePart;
    bool m_mapped = false;
};

}  // namespace runtime
