// The widget's life from start to end: the program's entry, which the runtime's application
// object calls once, and its global.
#pragma once

#include <cstdint>

namespace widget {

// The widget's only global: the opacity counter. 0 until OnStartWindowCreated sets it to 255;
// after that only the click handlers move it, by 25 a click and with no limit at either end. It is
// applied to the window only while it lies in 10..255.
extern std::int32_t opacityLevel;

// Runs the runtime's initialisation, opens the start window, runs the message loop until the
// widget is closed, and returns 0. The whole program runs inside this call.
int ProgramEntry();

// The widget's global initialisation and clean-up. Its only global, opacityLevel, is a plain
// integer, so both have nothing to do; they keep their places in the start-up order all the same.
void InitGlobals();
void FreeGlobals();

}  // namespace widget
