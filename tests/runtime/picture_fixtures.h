// Small pictures made in the tests with the encoders of the same libraries, so every test picture
// is known pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace runtime::testing {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A PNG of width x height pixels given row by row.
std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<Rgba>& pixels);

// A PNG written through libpng's row interface, for the layouts the simplified writer does not
// make: any colour type, 8 or 16 bits, interlaced, a palette with alphas, a stated gamma.
struct PngLayout {
    int width = 0, height = 0;
    int colourType = 0;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint16_t> samples;  // row by row, the colour type's channels per pixel
    std::vector<Rgba> palette;           // palette files: colours, and alphas as tRNS when any < 255
    double gamma = 0;                    // a gAMA chunk with this file gamma when not 0
};

std::vector<std::uint8_t> MakePng(const PngLayout& layout);

// A JPEG of one colour: baseline, or progressive with optimised Huffman tables at the lowest
// quality, the smallest file libjpeg makes for it.
std::vector<std::uint8_t> MakeSolidJpeg(int width, int height, Rgba colour, bool smallestProgressive = false);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width * height colour indices, row by row
    int delayHundredths = 0;
    int disposal = 0;           // 0 unspecified, 1 leave, 2 background, 3 previous
    int transparentIndex = -1;  // -1: none
    bool interlaced = false;    // indices still row by row; written in the four-pass order
};

struct GifAnimation {
    int width = 0, height = 0;
    std::vector<Rgba> palette;  // global colour table, up to 256 entries (padded to a power of 2)
    bool looping = true;        // a looping application extension with this count
    int loopCount = 0;
    std::vector<GifFrame> frames;
};

std::vector<std::uint8_t> MakeGif(const GifAnimation& animation);

// A looping GIF of three whole-canvas frames in red, green and blue (in that order), 2 hundredths
// of a second each, with the frames' disposal `disposal`.
GifAnimation ThreeColourAnimation(int width, int height, int disposal = 0);

}  // namespace runtime::testing
