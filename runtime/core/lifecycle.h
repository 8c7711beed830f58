// The runtime's life cycle as a program's entry drives it: set-up, the start window, the normal
// exit path. The message loop between them is the GUI layer's (runtime/app/application.h).
#pragma once

#include "abi/values.h"

namespace runtime {

// Sets the runtime up for the program named by SetProgram: the core commands, then every support
// library's start-up (its notify function gets the notification callback before any unit exists),
// then the window templates with their event bindings checked. Runs once; later calls change
// nothing. Without a program, or with a binding to a unit its template lacks, a runtime error.
void RuntimeInit();

// Loads the start window (LoadWindow); its event 0 has run when this returns. A window that
// cannot be loaded is the runtime error "载入启动窗口失败".
void LoadStartWindow(rtabi::WindowId window);

// The runtime's normal exit path after the program's entry has returned: the registered
// clean-ups in registration order, then code 6 to every support library.
void RuntimeCleanup();

// Forgets every loaded window, registered unit type, command registration, clean-up, the program
// and the start-up state: the runtime as before RuntimeInit. For tests.
void ResetRuntimeState();

}  // namespace runtime
