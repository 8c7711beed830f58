// The program's connection to the X display: the choice of the X11 backend before the toolkit
// starts, and a lost connection reported as a runtime error once it runs.
#pragma once

namespace runtime {

// Every window feature of the runtime (outline, placement, moves, opacity) is one of the X11
// window system: on a Wayland session the program runs on X11 (XWayland) too, unless the user has
// chosen another backend through GDK_BACKEND. Opens a first connection to the X display and keeps
// it until WatchDisplayConnection; a program that cannot reach an X display ends here with a
// runtime error saying so (left to itself the toolkit would stop on an internal assertion).
// Called once, before the toolkit starts.
void ChooseX11Display();

// Called once the toolkit has opened the display: from now on a lost connection (the server
// ended, the session was closed) ends the program with a runtime error on standard error instead
// of the toolkit's silent exit. Then closes the first connection.
void WatchDisplayConnection();

}  // namespace runtime
