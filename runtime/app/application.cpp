#include "runtime/app/application.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>

#include "runtime/app/window_commands.h"
#include "runtime/core/gui_hooks.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/unit_type.h"
#include "runtime/units/builtin_unit.h"
#include "runtime/units/image_button_unit.h"
#include "runtime/units/label_unit.h"
#include "runtime/units/picture_box_unit.h"
#include "runtime/units/timer_unit.h"
#include "runtime/units/window_unit.h"
#include "runtime/x11/display_connection.h"
#include "runtime/x11/font_aliases.h"

namespace runtime {
namespace {

class RuntimeApp final : public wxApp {
public:
    explicit RuntimeApp(ProgramEntryFunction entry) : m_entry(entry) {}

    // The program takes no command line: the toolkit's own options are all that is parsed.
    bool OnInit() override
    {
        InstallGuiRuntime();
        // The toolkit opened the display just before.
        WatchDisplayConnection();
        // The font configuration is read while the first window reads the toolkit's theme. Not
        // earlier: the program and the toolkit change the environment while they start, and the
        // thread that reads the configuration reads the environment.
        StartReadingFontConfiguration();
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
    ProgramEntryFunction m_entry;
};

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
    // A window has no owner: it stays off the taskbar through its own hint (FinishWindowLoading).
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
    // No window of the runtime handles idle or update-UI events: they go only to windows that ask
    // for them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}

void RunMessageLoop()
{
    if (wxTheApp == nullptr || LoadedWindows().empty())
        return;
    wxTheApp->MainLoop();
}

int RunProgram(int argc, char** argv, ProgramEntryFunction entry)
{
    // Nothing here draws with OpenGL; without this the toolkit probes GL visuals at start-up and
    // maps a software renderer's tens of megabytes for nothing. A value set from outside stays.
    setenv("GDK_GL", "disable", 0);
    ChooseX11Display();
    wxApp::SetInstance(new RuntimeApp(entry));
    return wxEntry(argc, argv);
}

}  // namespace runtime
