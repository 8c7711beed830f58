#pragma once
// File writers of the generator: PNG through libpng, GIF through giflib. Both write no time
// stamp and use fixed settings, so the same pixels always give the same bytes.

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

// An 8-bit straight RGBA image, rows top to bottom, four bytes a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width * height colour indices, rows top to bottom
    int delay = 0;                      // hundredths of a second
    bool transparentZero = false;       // colour index 0 is transparent in this frame
};

using GifPalette = std::array<std::array<std::uint8_t, 3>, 256>;

// A GIF89a with a 256-colour global table, an endless-looping application extension and every
// frame left in place (disposal method 1).
std::vector<std::uint8_t> EncodeGif(int width, int height, const GifPalette& palette,
                                    const std::vector<GifFrame>& frames);

}  // namespace pictures
