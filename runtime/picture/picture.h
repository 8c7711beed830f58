// Picture decoding for the runtime's units: PNG, JPEG and GIF byte data become frames of 32-bit
// BGRA pixels. An animated GIF is composed frame by frame (frame rectangles, transparency index,
// disposal methods), so every stored frame is a complete picture ready to draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace runtime {

// The file type, recognised from the first bytes of the data alone.
enum class PictureFormat { Unknown, Png, Jpeg, Gif };

PictureFormat DetectPictureFormat(std::span<const std::uint8_t> bytes);

// One composed frame: width * height pixels, row by row from the top, four bytes each in the
// order blue, green, red, alpha (alpha not premultiplied; 255 = opaque).
struct PictureFrame {
    std::vector<std::uint8_t> pixels;
    int delayMs = 0;  // how long the frame stays before the next one; 0 for a still picture
};

struct Picture {
    int width = 0;  // pixels of every frame
    int height = 0;
    std::vector<PictureFrame> frames;
    int loopCount = 0;  // a GIF's looping extension: 0 = for ever (also when it has none)

    bool IsEmpty() const { return frames.empty(); }
    bool IsAnimated() const { return frames.size() > 1; }
};

// Decodes a picture at its own size. Bad, truncated or unknown bytes give an empty picture.
Picture DecodePicture(std::span<const std::uint8_t> bytes);

// Decodes a picture and stores each frame scaled to frameWidth x frameHeight (aspect not kept,
// area-averaged), so an animation costs memory at the size it is shown at, not at its own.
// Composition still happens at the picture's own size, on one canvas.
Picture DecodePictureScaled(std::span<const std::uint8_t> bytes, int frameWidth, int frameHeight);

// Scales BGRA pixels to a new size by area averaging over premultiplied colours, so transparent
// pixels do not darken the edges of what they surround. Sizes of 0 or less give no pixels.
std::vector<std::uint8_t> ScalePixels(std::span<const std::uint8_t> pixels, int width, int height,
                                      int newWidth, int newHeight);

// A GIF's frame delay of 0 hundredths has no usable meaning; it is shown this long instead, so a
// careless animation cannot spin the GUI thread.
inline constexpr int kDefaultFrameDelayMs = 100;

}  // namespace runtime
