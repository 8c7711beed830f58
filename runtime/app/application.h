// The runtime's application object on wxWidgets and the program's way in: a program's main names
// its definition (SetProgram) and hands its entry to RunProgram, which starts the application
// whose start-up hook calls the entry.
#pragma once

namespace runtime {

// The program's own entry; the whole program runs inside it. Its result is not the exit code.
using ProgramEntryFunction = int (*)();

// Starts the GUI toolkit and the runtime's application object, calls `entry` once from its
// start-up hook and, when the entry returns, runs the runtime's exit path (the registered
// clean-ups, then code 6 to every support library). Returns the process's exit code, the quit
// code 0. The program runs on X11 unless GDK_BACKEND names another backend; when no X display can
// be opened, or the connection to it is lost later, the program ends with a runtime error on
// standard error. Call it once, from main.
int RunProgram(int argc, char** argv, ProgramEntryFunction entry);

// Plugs the GUI half into the runtime: the GUI hooks, the built-in unit types (window, label,
// picture box, timer, image button), the commands that need windows and the runtime-error box.
// RunProgram does it before the entry; tests do it after ResetRuntimeState.
void InstallGuiRuntime();

// Runs the message loop until the program's last window is gone; returns at once when no window
// is loaded.
void RunMessageLoop();

}  // namespace runtime
