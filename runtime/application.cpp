#include "runtime/application.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>

#include "runtime/builtin_unit.h"
#include "runtime/font_aliases.h"
#include "runtime/gui_hooks.h"
#include "runtime/image_button_unit.h"
#include "runtime/label_unit.h"
#include "runtime/picture_box_unit.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "runtime/timer_unit.h"
#include "runtime/unit_type.h"
#include "runtime/window_commands.h"
#include "runtime/window_unit.h"
#include "runtime/windows.h"

// After the runtime's own headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <gdk/gdk.h>

namespace runtime {
namespace {

// The connection that tried the X display before the toolkit starts. It stays open until the
// toolkit has its own: an X server whose last client leaves resets itself, and a toolkit that
// connects during the reset fails to start.
Display* g_displayProbe = nullptr;

class RuntimeApp final : public wxApp {
public:
    explicit RuntimeApp(ProgramEntryFunction entry) : m_entry(entry) {}

    // The program takes no command line: the toolkit's own options are all that is parsed.
    bool OnInit() override
    {
        InstallGuiRuntime();
        // The toolkit opened the display just before; a lost connection ends the program with a
        // runtime error from now on, instead of the toolkit's silent exit.
        XSetIOErrorHandler(&OnDisplayLost);
        if (g_displayProbe != nullptr) {
            XCloseDisplay(g_displayProbe);
            g_displayProbe = nullptr;
        }
        return true;
    }

    // The start-up hook: the program runs inside its entry, message loop included.
    int OnRun() override
    {
        m_entry();
        // Windows closed during the loop are deleted before the libraries hear of the end.
        DeletePendingObjects();
        RuntimeCleanup();
        return 0;
    }

private:
    // The connection to the X server is gone (the server ended, or the session was closed): the
    // error box cannot be shown any more, so the runtime error goes to standard error alone.
    static int OnDisplayLost(Display* display)
    {
        SetRuntimeErrorHook(nullptr);
        RuntimeError("与 X 显示 \"" + std::string(display != nullptr ? DisplayString(display) : "") +
                     "\" 的连接已断开");
    }

    ProgramEntryFunction m_entry;
};

// The X display's name as the program sees it, "" when DISPLAY is not set.
std::string DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

// Every window feature of the runtime (outline, placement, moves, opacity) is one of the X11
// window system: on a Wayland session the program runs on X11 (XWayland) too, unless the user has
// chosen a backend. A program that cannot reach an X display ends with a runtime error saying so;
// left to itself the toolkit would stop there on an internal assertion (a trap signal).
void ChooseX11Display()
{
    const char* chosen = std::getenv("GDK_BACKEND");
    if (chosen != nullptr && *chosen != '\0' && std::string_view(chosen) != "x11")
        return;
    gdk_set_allowed_backends("x11");
    g_displayProbe = XOpenDisplay(nullptr);
    if (g_displayProbe == nullptr) {
        const std::string name = DisplayName();
        RuntimeError(name.empty() ? "无法连接 X 显示: 没有设置 DISPLAY (Wayland 会话需要 XWayland)"
                                  : "无法连接 X 显示 \"" + name + "\"");
    }
}

void ShowRuntimeError(std::string_view title, std::string_view text)
{
    if (wxTheApp == nullptr)
        return;
    wxMessageBox(wxString::FromUTF8(text.data(), text.size()), wxString::FromUTF8(title.data(), title.size()),
                 wxOK | wxICON_ERROR);
}

void PumpEvents()
{
    if (wxTheApp == nullptr)
        return;
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
}

void DestroyUnitWindow(wxWindow* window)
{
    if (window != nullptr)
        window->Destroy();
}

}  // namespace

void InstallGuiRuntime()
{
    // No owner window: a window stays off the taskbar through its own hint (FinishWindowLoading).
    GuiHooks hooks;
    hooks.windowLoaded = &FinishWindowLoading;
    hooks.pumpEvents = &PumpEvents;
    hooks.readWindowCommon = &ReadWindowCommon;
    hooks.applyWindowCommon = &ApplyWindowCommon;
    hooks.destroyWindow = &DestroyUnitWindow;
    SetGuiHooks(hooks);

    RegisterUnitType(kWindowUnitType, WindowUnitType());
    RegisterUnitType(kLabelUnitType, LabelUnitType());
    RegisterUnitType(kPictureBoxUnitType, PictureBoxUnitType());
    RegisterUnitType(kTimerUnitType, TimerUnitType());
    RegisterUnitType(kImageButtonUnitType, ImageButtonUnitType());
    RegisterWindowCommands();
    SetRuntimeErrorHook(&ShowRuntimeError);
}

void RunMessageLoop()
{
    if (wxTheApp == nullptr || LoadedWindows().empty())
        return;
    wxTheApp->MainLoop();
}

int RunProgram(int argc, char** argv, ProgramEntryFunction entry)
{
    // Before the toolkit starts: its text renderer reads the font configuration once.
    RegisterFontAliases();
    // Nothing here draws with OpenGL; without this the toolkit probes GL visuals at start-up and
    // maps a software renderer's tens of megabytes for nothing. A value set from outside stays.
    setenv("GDK_GL", "disable", 0);
    ChooseX11Display();
    wxApp::SetInstance(new RuntimeApp(entry));
    return wxEntry(argc, argv);
}

}  // namespace runtime
