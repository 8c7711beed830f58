// A plain wx frame of the widget's size with one label that a 1 s timer rewrites with the time of
// day; built with PEER_WITH_ANIMATION it also plays the GIF named on the command line in a
// wxAnimationCtrl. The widget's peers in bench/widget-cost.sh.
//   bare_frame_peer [--at X,Y]
//   animation_ctrl_peer [--at X,Y] GIF

#include <wx/animate.h>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>

namespace {

class PeerFrame final : public wxFrame {
public:
    PeerFrame() : wxFrame(nullptr, wxID_ANY, "peer", wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
    {
        SetClientSize(340, 341);
        SetBackgroundColour(wxColour(223, 230, 240));
        m_label = new wxStaticText(this, wxID_ANY, "00:00:00", {112, 100}, {120, 48});
        m_timer.Bind(wxEVT_TIMER,
                     [this](wxTimerEvent&) { m_label->SetLabel(wxDateTime::Now().Format("%H:%M:%S")); });
        m_timer.Start(1000);
    }

#if defined(PEER_WITH_ANIMATION)
    bool Play(const wxString& path)
    {
        auto* animation = new wxAnimationCtrl(this, wxID_ANY, wxNullAnimation, {131, 155}, {78, 78});
        if (!animation->LoadFile(path))
            return false;
        return animation->Play();
    }
#endif

private:
    wxStaticText* m_label = nullptr;
    wxTimer m_timer;
};

class PeerApp final : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new PeerFrame;
        int first = 1, x = 0, y = 0;
        if (argc > 2 && argv[1] == "--at" && std::sscanf(argv[2].utf8_str(), "%d,%d", &x, &y) == 2)
            first = 3;
        frame->Move(x, y);
#if !defined(PEER_WITH_ANIMATION)
        (void)first;  // takes no picture
#else
        if (argc <= first || !frame->Play(argv[first])) {
            std::fprintf(stderr, "usage: animation_ctrl_peer [--at X,Y] GIF (a GIF the control can play)\n");
            return false;
        }
#endif
        frame->Show();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // As the widget does: nothing here draws with OpenGL, so the toolkit is not to probe for it
    // (which maps a software renderer's megabytes).
    setenv("GDK_GL", "disable", 0);
    wxApp::SetInstance(new PeerApp);
    return wxEntry(argc, argv);
}
