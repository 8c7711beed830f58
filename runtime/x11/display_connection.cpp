#include "runtime/x11/display_connection.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/core/runtime_error.h"

// After the runtime's own headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <gdk/gdk.h>

namespace runtime {
namespace {

// The connection that tried the X display before the toolkit starts. It stays open until the
// toolkit has its own: an X server whose last client leaves resets itself, and a toolkit that
// connects during the reset fails to start.
Display* g_displayProbe = nullptr;

// The X display's name as the program sees it, "" when DISPLAY is not set.
std::string DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

// The error box cannot be shown any more, so the runtime error goes to standard error alone.
int OnDisplayLost(Display* display)
{
    SetRuntimeErrorHook(nullptr);
    RuntimeError("与 X 显示 \"" + std::string(display != nullptr ? DisplayString(display) : "") +
                 "\" 的连接已断开");
}

}  // namespace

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

void WatchDisplayConnection()
{
    XSetIOErrorHandler(&OnDisplayLost);
    if (g_displayProbe != nullptr) {
        XCloseDisplay(g_displayProbe);
        g_displayProbe = nullptr;
    }
}

}  // namespace runtime
