/*
 * Moves a top-level window from a mouse press, either by handing the whole move to the window
 * manager or by capturing the mouse and following the pointer. In the second case Start binds
 * three handlers to the pressed window: motion moves the window, and a release or a lost capture
 * ends in Stop. A non-null m_source marks that state, so it stays null while the window manager
 * does the moving.
 */
#include "runtime/x11/window_drag.h"

#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace runtime {
namespace {

// True when a window manager runs that moves windows on request (EWMH _NET_WM_MOVERESIZE).
bool WindowManagerMoves()
{
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !GDK_IS_X11_SCREEN(screen))
        return false;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_MOVERESIZE")) !=
           FALSE;
}

}  // namespace

WindowDrag::~WindowDrag()
{
    Stop();
}

void WindowDrag::Start(wxWindow& source)
{
    Stop();
    const wxPoint pointer = wxGetMousePosition();
    if (WindowManagerMoves()) {
        if (GtkWidget* widget = m_window.GetHandle()) {
            gtk_window_begin_move_drag(GTK_WINDOW(widget), 1, pointer.x, pointer.y,
                                       gtk_get_current_event_time());
            return;
        }
    }
    m_source = &source;
    // Pointer at 510,320 and window at 500,300 give a grip of 10,20; a pointer at 600,400 then
    // puts the window at 590,380.
    m_grip = pointer - m_window.GetPosition();
    source.CaptureMouse();
    source.Bind(wxEVT_MOTION, &WindowDrag::OnMotion, this);
    source.Bind(wxEVT_LEFT_UP, &WindowDrag::OnLeftUp, this);
    source.Bind(wxEVT_MOUSE_CAPTURE_LOST, &WindowDrag::OnCaptureLost, this);
}

void WindowDrag::OnMotion(wxMouseEvent&)
{
    // The pointer's screen position, not the event's window coordinates: the window moves under
    // the pointer while it is followed.
    m_window.Move(wxGetMousePosition() - m_grip);
}

void WindowDrag::OnLeftUp(wxMouseEvent&)
{
    m_window.Move(wxGetMousePosition() - m_grip);
    Stop();
}

void WindowDrag::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    Stop();
}

void WindowDrag::Stop()
{
    if (m_source == nullptr)
        return;
    wxWindow* source = m_source;
    m_source = nullptr;
    source->Unbind(wxEVT_MOTION, &WindowDrag::OnMotion, this);
    source->Unbind(wxEVT_LEFT_UP, &WindowDrag::OnLeftUp, this);
    source->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &WindowDrag::OnCaptureLost, this);
    // After a lost capture there is nothing to release, and wx asserts on a release without
    // capture.
    if (source->HasCapture())
        source->ReleaseMouse();
}

}  // namespace runtime
