// Moving a window with the mouse from a press on its surface, as a press on a title bar would:
// through the window manager where there is one, by following the pointer where there is none.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace runtime {

class WindowDrag final : public wxEvtHandler {
public:
    explicit WindowDrag(wxTopLevelWindow& window) : m_window(window) {}
    ~WindowDrag() override;

    // Starts a move for a left press on `source` (the window itself or one of its units). The
    // press is used up: `source` sees no more of it than the move.
    void Start(wxWindow& source);

    bool Dragging() const { return m_source != nullptr; }

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void Stop();

    wxTopLevelWindow& m_window;
    wxWindow* m_source = nullptr;  // holds the mouse capture while the pointer is followed
    wxPoint m_grip;                // the pointer's offset from the window's top-left corner
};

}  // namespace runtime
