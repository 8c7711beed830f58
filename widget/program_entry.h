// The widget's life from start to end: the program's entry, which the runtime's application
// object calls once, and the handler that completes the start window once it exists.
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

// Event 0 (creation finished) of the start window: the first refresh of the labels, the
// one-second timer, the window's outline, the opacity counter, the animation and the label
// backgrounds.
void OnStartWindowCreated();

// The widget's global initialisation and clean-up. Its only global, opacityLevel, is a plain
// integer, so both have nothing to do; they keep their places in the start-up order all the same.
void InitGlobals();
void FreeGlobals();

}  // namespace widget
