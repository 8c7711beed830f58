#pragma once
// The widget's three built-in pictures, compiled into the program from the files beside this
// header (made by tools/make-pictures). Each picture's first function returns the whole file's
// bytes; its ByteData function returns the same bytes as a byte-data value ({int32 1, int32 length,
// bytes}), the form properties and commands take. Both live for the whole run.

#include <cstdint>
#include <span>

namespace widget::pictures {

// PNG, 8-bit RGBA, 340 x 340, fully opaque: the window's outline. Every pixel that is not
// exactly white (0xFFFFFF) belongs to the window; the disc spans x 13..331, y 16..334.
std::span<const std::uint8_t> ShapeMask();
const void* ShapeMaskByteData();

// PNG, 8-bit RGBA, 340 x 340: the watch face (same disc on a transparent ground), the window's
// back picture.
std::span<const std::uint8_t> FaceBackground();
const void* FaceBackgroundByteData();

// GIF89a, 534 x 598, 71 frames, looping for ever: the picture box's animation.
std::span<const std::uint8_t> AstronautAnimation();
const void* AstronautAnimationByteData();

}  // namespace widget::pictures
