// The operations a program calls on the runtime, in the order a program's entry uses them, and
// the headers it needs for the rest (properties, commands, texts, heap, clean-up).
#pragma once

#include "abi/values.h"
#include "runtime/cleanup.h"
#include "runtime/commands.h"
#include "runtime/heap.h"
#include "runtime/libraries.h"
#include "runtime/properties.h"
#include "runtime/runtime_error.h"
#include "runtime/texts.h"
#include "runtime/typed_value.h"

namespace runtime {

// Sets the runtime up for the program named by SetProgram: the core commands, then every support
// library's start-up (its notify function gets the notification callback before any unit exists),
// then the window templates with their event bindings checked. Runs once; later calls change
// nothing. Without a program, or with a binding to a unit its template lacks, a runtime error.
void RuntimeInit();

// Loads the start window (LoadWindow); its event 0 has run when this returns. A window that
// cannot be loaded is the runtime error "载入启动窗口失败".
void LoadStartWindow(rtabi::WindowId window);

// Runs the message loop until the program's last window is gone (the GUI layer).
void RunMessageLoop();

// The runtime's normal exit path after the program's entry has returned: the registered
// clean-ups in registration order, then code 6 to every support library.
void RuntimeCleanup();

// Forgets every loaded window, registered unit type, command registration, clean-up, the program
// and the start-up state: the runtime as before RuntimeInit. For tests.
void ResetRuntimeState();

}  // namespace runtime
