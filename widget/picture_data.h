// The widget's three built-in pictures as byte-data values ({int32 1, int32 length, bytes}), the
// form in which the window template and the handlers pass them to the runtime. Each block is
// compiled into the program and lives for the whole run; it belongs to the program, so the
// runtime copies it and never frees it.
#pragma once

namespace widget {

// PNG, 340 x 340: the window's outline; every pixel that is not pure white stays.
const void* ShapeMaskData();
// PNG, 340 x 340: the watch face, the window's back picture.
const void* FaceBackgroundData();
// GIF, 534 x 598, 71 frames looping for ever: the picture box's animation.
const void* AstronautAnimationData();

}  // namespace widget
