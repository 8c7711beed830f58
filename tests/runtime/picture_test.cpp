// Picture decoding: type recognition, each format's pixels, GIF composition, scaling, bad bytes.
#include "runtime/picture/picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/picture_fixtures.h"

namespace runtime {
namespace {

using testing::GifAnimation;
using testing::GifFrame;
using testing::Rgba;

// A pixel of a frame as (r, g, b, a).
std::array<int, 4> PixelAt(const Picture& picture, std::size_t frame, int x, int y)
{
    // The checked at() calls turn a wrong frame number or a short pixel buffer into an exception
    // that fails the test, not a stray read.
    const auto& pixels = picture.frames.at(frame).pixels;
    // Four bytes per pixel, rows without padding: in a picture 4 wide, pixel (1, 1) starts at (1 *
    // 4 + 1) * 4 = 20.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    // Frames store blue, green, red, alpha, so red is read from offset 2 and blue from offset 0.
    return {pixels.at(at + 2), pixels.at(at + 1), pixels.at(at), pixels.at(at + 3)};
}

// Samples per pixel for a PNG colour type, used to build the sample list that MakePng checks
// against the picture size. Anything not listed, grey included, counts as one.
int ChannelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// The cases sit on the edges of each signature: the PNG one fails when its eighth byte is missing,
// while six bytes are enough for a GIF and only the versions 87a and 89a count. No case holds a
// complete picture, so recognition must work from the leading bytes alone.
TEST(PictureFormat, RecognisedFromTheFirstBytes)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PictureFormat expected;
    };
    const std::vector<Case> cases = {
        {"png signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}, PictureFormat::Png},
        {"png signature cut", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, PictureFormat::Unknown},
        {"jpeg start of image", {0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, PictureFormat::Gif},
        {"gif89a", {'G', 'I', 'F', '8', '9', 'a', 1}, PictureFormat::Gif},
        {"gif88a", {'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::Unknown},
        {"bitmap", {'B', 'M', 0, 0, 0, 0}, PictureFormat::Unknown},
        {"empty", {}, PictureFormat::Unknown},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, which otherwise would show only the two format
        // values.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectPictureFormat(c.bytes), c.expected);
    }
}

// Checks alpha for every pixel, from 0 through small and middle values to 255, and colour only
// where the pixel is opaque. The six pixels all differ, so swapped rows, columns or channels would
// show.
TEST(PictureDecode, PngGivesItsPixelsWithAlpha)
{
    const std::vector<Rgba> pixels = {{255, 0, 0, 255},  {0, 255, 0, 128},    {0, 0, 255, 0},
                                      {10, 20, 30, 255}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    const Picture picture = DecodePicture(testing::MakePng(3, 2, pixels));
    ASSERT_EQ(picture.frames.size(), 1u);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.frames[0].delayMs, 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Index i runs row by row over a picture 3 wide, so i = 4 is pixel (1, 1).
        const auto p = PixelAt(picture, 0, i % 3, i / 3);
        const Rgba& e = pixels[static_cast<std::size_t>(i)];
        EXPECT_EQ(p[3], e.a);
        if (e.a == 255) {  // colours of translucent pixels may be rounded by libpng's conversions
            EXPECT_EQ(p[0], e.r);
            EXPECT_EQ(p[1], e.g);
            EXPECT_EQ(p[2], e.b);
        }
    }
}

// Files of every colour type at 8 and 16 bits, interlaced or not, against the colours they were
// written with. A 16-bit sample v gives v / 257 rounded down (ImageMagick's 8-bit value), with no
// gamma change when the file states no gamma or sRGB's; a palette's tRNS gives its alphas.
TEST(PictureDecode, PngLayoutsGiveTheColoursTheyWereWrittenWith)
{
    constexpr int kWidth = 9, kHeight = 7;  // odd sizes: every interlace pass has pixels to place
    // Sixteen entries, so that the same palette fits both 4-bit and 8-bit indices. Every third
    // entry is opaque and the others have alpha i * 17: entry 4 is (67, 198, 28) with alpha 68.
    // The mix makes MakePng write a tRNS chunk.
    std::vector<Rgba> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 16 + 3), static_cast<std::uint8_t>(250 - i * 13),
                           static_cast<std::uint8_t>(i * 7),
                           static_cast<std::uint8_t>(i % 3 == 0 ? 255 : i * 17)});
    struct Case {
        const char* name;
        int colourType;
        int bitDepth;
        bool interlaced;
        double gamma = 0;
    };
    // Cases that leave out the last value get gamma 0, for which MakePng writes no gAMA chunk.
    const Case cases[] = {
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey 8 interlaced", PNG_COLOR_TYPE_GRAY, 8, true},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey 16 interlaced", PNG_COLOR_TYPE_GRAY, 16, true},
        {"grey and alpha 8 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true},
        {"grey and alpha 16 interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgb 8 interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgb 16 interlaced", PNG_COLOR_TYPE_RGB, 16, true},
        {"rgb 16 stating sRGB's gamma", PNG_COLOR_TYPE_RGB, 16, false, 1 / 2.2},
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"rgba 16 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {"palette 8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"palette 8 with tRNS interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"palette 4 with tRNS interlaced", PNG_COLOR_TYPE_PALETTE, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PngLayout layout{.width = kWidth,
                                  .height = kHeight,
                                  .colourType = c.colourType,
                                  .bitDepth = c.bitDepth,
                                  .interlaced = c.interlaced,
                                  .samples = {},
                                  .palette = {},
                                  .gamma = c.gamma};
        const bool isPalette = c.colourType == PNG_COLOR_TYPE_PALETTE;
        // A palette pixel is one index, whatever number of channels its colour has after decoding.
        const int channels = isPalette ? 1 : ChannelsOf(c.colourType);
        if (isPalette)
            layout.palette = palette;
        // Holds the wanted red, green, blue and alpha of each pixel, filled in the same loop as
        // the samples so that the two cannot drift apart.
        std::vector<std::array<int, 4>> expected;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int n = y * kWidth + x;
                std::array<int, 4> channel{};
                for (int k = 0; k < channels; ++k) {
                    // Every sample its own value; 16-bit ones with low bytes on both sides of 0x80.
                    const int v = c.bitDepth == 16 ? (n * 2039 + k * 16411 + 0xF0) & 0xFFFF
                                                   : (n * 37 + k * 91 + 5) & 0xFF;
                    // Palette samples cycle through the 16 entries instead of using v, which could
                    // point past the end of the palette.
                    layout.samples.push_back(static_cast<std::uint16_t>(isPalette ? n % 16 : v));
                    // The second channel of the first pixel shows why the rule matters: v is 16411
                    // + 240 = 16651, and 16651 / 257 gives 64, while rounding to nearest or taking
                    // the high byte would give 65.
                    channel[static_cast<std::size_t>(k)] = c.bitDepth == 16 ? v / 257 : v;
                }
                // Spreads the channels as a decoder should: grey is repeated in red, green and
                // blue, and types without alpha become opaque. The default branch is the palette,
                // where the colour comes from the entry and not from the sample.
                switch (c.colourType) {
                case PNG_COLOR_TYPE_GRAY:
                    expected.push_back({channel[0], channel[0], channel[0], 255});
                    break;
                case PNG_COLOR_TYPE_GRAY_ALPHA:
                    expected.push_back({channel[0], channel[0], channel[0], channel[1]});
                    break;
                case PNG_COLOR_TYPE_RGB: expected.push_back({channel[0], channel[1], channel[2], 255}); break;
                case PNG_COLOR_TYPE_RGB_ALPHA: expected.push_back(channel); break;
                default: {
                    const Rgba& e = palette[static_cast<std::size_t>(n % 16)];
                    expected.push_back({e.r, e.g, e.b, e.a});
                }
                }
            }
        }
        const Picture picture = DecodePicture(testing::MakePng(layout));
        // These are assertions because the pixel loop below relies on one frame of exactly this
        // size.
        ASSERT_EQ(picture.frames.size(), 1u);
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        // The first wrong pixel ends the whole test, so one broken layout does not print 63
        // failures; the layouts after it are then not tried.
        for (int i = 0; i < kWidth * kHeight; ++i)
            ASSERT_EQ(PixelAt(picture, 0, i % kWidth, i / kWidth), expected[static_cast<std::size_t>(i)])
                << "pixel " << i % kWidth << ", " << i / kWidth;
    }
}

// JPEG is lossy, so the colours may be off by up to 4 even at the high quality the fixture uses
// here. Alpha is not part of the file and must be exactly 255.
TEST(PictureDecode, JpegGivesOpaquePixelsOfItsColour)
{
    const Picture picture = DecodePicture(testing::MakeSolidJpeg(16, 8, {200, 40, 90, 255}));
    ASSERT_EQ(picture.frames.size(), 1u);
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.height, 8);
    // The first pixel, the last one and one from the middle of the 16 x 8 picture.
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 7}, {7, 3}}) {
        const auto p = PixelAt(picture, 0, x, y);
        EXPECT_NEAR(p[0], 200, 4);
        EXPECT_NEAR(p[1], 40, 4);
        EXPECT_NEAR(p[2], 90, 4);
        EXPECT_EQ(p[3], 255);
    }
}

// Palette of the GIF fixtures: 0 unused (the transparent slot), 1 red, 2 green, 3 blue, 4 white.
const std::vector<Rgba> kPalette = {
    {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

// Four frames on a 4 x 3 canvas exercising every disposal method:
//  A whole canvas red, leave in place;
//  B (1,1) 2x2 green / transparent / transparent / blue, then restore to background;
//  C (0,0) 1x1 white, then restore to the canvas before it;
//  D (3,2) 1x1 green.
GifAnimation CompositionGif()
{
    // The loop count 5 differs from the fixture's default of 0, so a decoder that ignores the
    // extension is noticed.
    GifAnimation animation{
        .width = 4, .height = 3, .palette = kPalette, .looping = true, .loopCount = 5, .frames = {}};
    // Only the second frame names a transparent index; the others keep -1, so their pixels are all
    // drawn. The third frame has delay 0 to reach the default delay, while the rest have delays of
    // their own.
    animation.frames = {
        {.left = 0,
         .top = 0,
         .width = 4,
         .height = 3,
         .indices = std::vector<std::uint8_t>(12, 1),
         .delayHundredths = 3,
         .disposal = 1},
        {.left = 1,
         .top = 1,
         .width = 2,
         .height = 2,
         .indices = {2, 0, 0, 3},
         .delayHundredths = 2,
         .disposal = 2,
         .transparentIndex = 0},
        {.left = 0, .top = 0, .width = 1, .height = 1, .indices = {4}, .delayHundredths = 0, .disposal = 3},
        {.left = 3, .top = 2, .width = 1, .height = 1, .indices = {2}, .delayHundredths = 2, .disposal = 1},
    };
    return animation;
}

// A file is refused when its bytes are too few for the size it claims; the most compressible
// honest files, one colour throughout and written as small as their encoders can, are kept.
TEST(PictureDecode, TheMostCompressibleHonestFilesAreKept)
{
    constexpr int kSide = 2048;
    // At one bit per pixel, 2048 x 2048 pixels make 512 KiB of row data before compression, and
    // all of it is zero, which deflate shrinks extremely well. The samples are still given one per
    // pixel; MakePng has libpng pack them.
    testing::PngLayout png{.width = kSide,
                           .height = kSide,
                           .colourType = PNG_COLOR_TYPE_GRAY,
                           .bitDepth = 1,
                           .interlaced = false,
                           .samples = {},
                           .palette = {},
                           .gamma = 0};
    png.samples.assign(static_cast<std::size_t>(kSide) * kSide, 0);
    GifAnimation gif{
        .width = kSide, .height = kSide, .palette = kPalette, .looping = false, .loopCount = 0, .frames = {}};
    // One frame covering the whole canvas in a single index gives LZW the longest possible runs.
    // The fields not named keep their defaults: no delay, no transparency, not interlaced.
    gif.frames.push_back({.left = 0,
                          .top = 0,
                          .width = kSide,
                          .height = kSide,
                          .indices = std::vector<std::uint8_t>(static_cast<std::size_t>(kSide) * kSide, 1)});
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"1-bit png", testing::MakePng(png)},
        {"gif", testing::MakeGif(gif)},
        {"progressive jpeg", testing::MakeSolidJpeg(kSide, kSide, {128, 128, 128, 255}, true)},
    };
    // Only the frame count and size are checked, since the question is whether the file is
    // accepted. The byte count in the trace shows how small a refused file was.
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(std::string(name) + " of " + std::to_string(bytes.size()) + " bytes");
        const Picture picture = DecodePicture(bytes);
        ASSERT_EQ(picture.frames.size(), 1u);
        EXPECT_EQ(picture.width, kSide);
        EXPECT_EQ(picture.height, kSide);
    }
}

// Every decoded frame is the whole canvas as it looks at that moment, not just the rectangle
// stored in the file. A frame's disposal takes effect when the next one is drawn, so the effect of
// B's disposal is seen in the third picture and that of C's in the fourth.
TEST(PictureDecode, GifFramesAreComposedByTheirDisposalRules)
{
    const Picture picture = DecodePicture(testing::MakeGif(CompositionGif()));
    ASSERT_EQ(picture.frames.size(), 4u);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(picture.loopCount, 5);

    // T has zero in its colour channels too, and the comparison is exact, so a cleared pixel must
    // be zero in all four bytes.
    constexpr std::array<int, 4> R = {255, 0, 0, 255}, G = {0, 255, 0, 255}, B = {0, 0, 255, 255},
                                 W = {255, 255, 255, 255}, T = {0, 0, 0, 0};
    // Expected composed frames, row by row.
    const std::array<std::array<std::array<int, 4>, 12>, 4> expected = {{
        {R, R, R, R, /**/ R, R, R, R, /**/ R, R, R, R},
        {R, R, R, R, /**/ R, G, R, R, /**/ R, R, B, R},  // transparent index shows frame A
        {W, R, R, R, /**/ R, T, T, R, /**/ R, T, T, R},  // B's rectangle cleared before C
        {R, R, R, R, /**/ R, T, T, R, /**/ R, T, T, G},  // C undone before D
    }};
    // Pixel i is at (i % 4, i / 4): B's green lands at 5, which is (1, 1), and its blue at 10,
    // which is (2, 2).
    for (std::size_t f = 0; f < expected.size(); ++f)
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE("frame " + std::to_string(f) + " pixel " + std::to_string(i));
            EXPECT_EQ(PixelAt(picture, f, i % 4, i / 4), expected[f][static_cast<std::size_t>(i)]);
        }

    // Delays in hundredths become milliseconds; a delay of 0 gets the default.
    EXPECT_EQ(picture.frames[0].delayMs, 30);
    EXPECT_EQ(picture.frames[1].delayMs, 20);
    EXPECT_EQ(picture.frames[2].delayMs, kDefaultFrameDelayMs);
    EXPECT_EQ(picture.frames[3].delayMs, 20);
}

// Rows take the colours red, green, blue, white in turn, so neighbouring rows always differ. In
// the file, row 8 comes second; a decoder that kept file order would show its red in row 1, where
// green is expected. Eleven rows give each of the four passes at least one row.
TEST(PictureDecode, InterlacedGifRowsLandInTheirPlaces)
{
    GifAnimation animation{
        .width = 1, .height = 11, .palette = kPalette, .looping = false, .loopCount = 0, .frames = {}};
    GifFrame frame;
    frame.width = 1;
    frame.height = 11;
    frame.interlaced = true;
    // The indices are listed from top to bottom; MakeGif puts them into the interlaced order when
    // writing.
    for (int y = 0; y < 11; ++y)
        frame.indices.push_back(static_cast<std::uint8_t>(y % 4 + 1));
    animation.frames = {frame};
    const Picture picture = DecodePicture(testing::MakeGif(animation));
    ASSERT_EQ(picture.frames.size(), 1u);
    EXPECT_EQ(picture.frames[0].delayMs, 0);  // a single frame is a still picture
    for (int y = 0; y < 11; ++y) {
        SCOPED_TRACE(y);
        const Rgba& e = kPalette[static_cast<std::size_t>(y % 4 + 1)];
        EXPECT_EQ(PixelAt(picture, 0, 0, y), (std::array<int, 4>{e.r, e.g, e.b, 255}));
    }
}

// Shrinks the 4 x 3 canvas to 2 x 2, so width and height change by different ratios. The picture
// must report the new size and its buffers must match it, at 16 bytes a frame.
TEST(PictureDecode, ScaledDecodingStoresFramesAtTheRequestedSize)
{
    const Picture picture = DecodePictureScaled(testing::MakeGif(CompositionGif()), 2, 2);
    ASSERT_EQ(picture.frames.size(), 4u);
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    for (const PictureFrame& frame : picture.frames)
        EXPECT_EQ(frame.pixels.size(), 2u * 2u * 4u);
    // The first frame is red all over, so any correct averaging leaves it pure red.
    EXPECT_EQ(PixelAt(picture, 0, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    // A target width of 0 gives an empty picture, even though the file itself is valid.
    EXPECT_TRUE(DecodePictureScaled(testing::MakeGif(CompositionGif()), 0, 5).IsEmpty());
}

// Every prefix of a valid file is refused or gives exactly what the whole file gives (a PNG whose
// pixels are all there, a GIF cut between frames keeping the complete frames before the cut):
// never a crash, never half-decoded garbage.
TEST(PictureDecode, TruncatedBytesGiveAnEmptyPictureOrOnlyCompleteFrames)
{
    // Each of the 64 opaque pixels has its own colour, so rows that are missing or misplaced after
    // a cut cannot match the whole picture by chance.
    std::vector<Rgba> gradient;
    for (int i = 0; i < 64; ++i)
        gradient.push_back({static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(255 - i * 4),
                            static_cast<std::uint8_t>(i), 255});
    testing::PngLayout wide{.width = 6,
                            .height = 5,
                            .colourType = PNG_COLOR_TYPE_RGB_ALPHA,
                            .bitDepth = 16,
                            .interlaced = true,
                            .samples = {},
                            .palette = {},
                            .gamma = 0};
    // The 120 samples go up to 119 * 541 + 77 = 64456, which still fits 16 bits, so no value
    // wraps.
    for (int i = 0; i < 6 * 5 * 4; ++i)
        wide.samples.push_back(static_cast<std::uint16_t>(i * 541 + 77));
    const std::vector<std::uint8_t> jpeg = testing::MakeSolidJpeg(24, 24, {10, 200, 30, 255});
    // The JPEG is listed twice because its second entry, told apart by name below, gets an end
    // marker after every cut.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"png", testing::MakePng(8, 8, gradient)},
        {"png 16-bit interlaced", testing::MakePng(wide)},
        {"jpeg", jpeg},
        {"jpeg cut before an end marker", jpeg},
        {"gif", testing::MakeGif(CompositionGif())},
    };
    for (const auto& [name, bytes] : files) {
        // The whole file is the reference for its prefixes. If it failed to decode, every prefix
        // could be empty too and the test would pass without checking anything, hence the
        // assertion.
        const Picture whole = DecodePicture(bytes);
        ASSERT_FALSE(whole.IsEmpty()) << name;
        // Tries every length from 0 up to one byte short of the whole file.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
            std::vector<std::uint8_t> prefix(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(length));
            // A JPEG's scan data may run out at an end marker as well as at the end of the file.
            if (std::string(name) == "jpeg cut before an end marker")
                prefix.insert(prefix.end(), {0xFF, 0xD9});
            const Picture cut = DecodePicture(prefix);
            if (cut.IsEmpty())
                continue;
            // Only a GIF may lose frames to the cut. The frames it keeps must still equal the
            // first ones of the whole file, which the loop below compares byte by byte.
            if (std::string(name) == "gif")
                ASSERT_LE(cut.frames.size(), whole.frames.size());
            else
                ASSERT_EQ(cut.frames.size(), whole.frames.size());
            for (std::size_t f = 0; f < cut.frames.size(); ++f)
                EXPECT_EQ(cut.frames[f].pixels, whole.frames[f].pixels);
        }
    }
}

TEST(PictureDecode, BadBytesGiveAnEmptyPicture)
{
    // The signature is intact, so the bytes are recognised as PNG and the refusal has to come from
    // decoding what follows. The JPEG bytes below are built on the same idea.
    std::vector<std::uint8_t> pngHeaderThenJunk = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    pngHeaderThenJunk.resize(200, 0xAB);
    std::vector<std::uint8_t> jpegStartThenJunk = {0xFF, 0xD8, 0xFF};
    jpegStartThenJunk.resize(200, 0x5A);
    // A GIF header claiming a 65535 x 65535 screen, over our size limit.
    const std::vector<std::uint8_t> hugeGif = {'G',  'I',  'F',  '8', '9', 'a',  0xFF, 0xFF,
                                               0xFF, 0xFF, 0x00, 0,   0,   0x2C, 0,    0,
                                               0,    0,    1,    0,   1,   0,    0,    0x3B};
    // A GIF whose image has no colour table at all.
    const std::vector<std::uint8_t> gifWithoutColours = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0,    1,    0,    0x00, 0,    0,    0x2C, 0,
        0,   0,   0,   1,   0,   1,   0, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature then junk", pngHeaderThenJunk},
        {"jpeg marker then junk", jpegStartThenJunk},
        {"gif screen too large", hugeGif},
        {"gif without colour table", gifWithoutColours},
    };
    // Each input goes through both plain and scaled decoding. Width is checked as well, so a size
    // read from a header must not remain in a picture that was refused.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const Picture picture = DecodePicture(bytes);
        EXPECT_TRUE(picture.IsEmpty());
        EXPECT_EQ(picture.width, 0);
        EXPECT_TRUE(DecodePictureScaled(bytes, 10, 10).IsEmpty());
    }
}

// The reverse of PixelAt: writes colours given as red, green, blue, alpha in the byte order that
// frames use, ready to be passed to ScalePixels or compared with its result.
std::vector<std::uint8_t> Pixels(const std::vector<Rgba>& colours)
{
    std::vector<std::uint8_t> bytes;
    for (const Rgba& c : colours)
        bytes.insert(bytes.end(), {c.b, c.g, c.r, c.a});
    return bytes;
}

TEST(ScalePixels, AveragesAreasAndKeepsTransparentNeighboursFromDarkening)
{
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{0, 0, 0, 0};
    // 4 x 2: left half red, right half one blue pixel among three transparent ones.
    const auto scaled = ScalePixels(Pixels({red, red, blue, clear, red, red, clear, clear}), 4, 2, 2, 1);
    // Each output pixel covers a 2 x 2 block. In the right block alpha averages to 255 / 4 =
    // 63.75, rounded to 64. Colour is weighted by alpha, so blue stays 255; a plain average would
    // mix in the black of the transparent pixels and give 64.
    EXPECT_EQ(scaled, Pixels({{255, 0, 0, 255}, {0, 0, 255, 64}}));

    // Black and white checks average to middle grey.
    const Rgba k{0, 0, 0, 255}, w{255, 255, 255, 255};
    // Each 2 x 2 block holds two black and two white pixels, so a channel averages 510 / 4 =
    // 127.5; the tolerance of 1 allows rounding either way. The mean is taken of the stored
    // values, as averaging in linear light would come out much brighter.
    const auto grey = ScalePixels(Pixels({k, w, k, w, w, k, w, k, k, w, k, w, w, k, w, k}), 4, 4, 2, 2);
    ASSERT_EQ(grey.size(), 16u);
    // Every fourth byte is alpha, which stays 255 because all the inputs are opaque.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(grey[i], i % 4 == 3 ? 255 : 128, 1) << i;
}

// When the ratio is not whole, source pixels count only in part. If their weights did not add up
// to exactly one, or a sum were cut instead of rounded, a channel could slip by one, say from 56
// to 55, and the exact comparison would catch it.
TEST(ScalePixels, OneColourStaysOneColourAtUnevenRatios)
{
    const Rgba c{12, 34, 56, 255};
    const struct {
        int w, h, newW, newH;
    } sizes[] = {{3, 3, 7, 5}, {5, 5, 2, 2}, {534, 3, 78, 2}, {1, 1, 3, 2}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " to " + std::to_string(s.newW) + "x" +
                     std::to_string(s.newH));
        const auto scaled = ScalePixels(Pixels(std::vector<Rgba>(static_cast<std::size_t>(s.w * s.h), c)),
                                        s.w, s.h, s.newW, s.newH);
        EXPECT_EQ(scaled, Pixels(std::vector<Rgba>(static_cast<std::size_t>(s.newW * s.newH), c)));
    }
    // A target side of 0 gives an empty buffer, even when the other side is positive.
    EXPECT_TRUE(ScalePixels(Pixels({c}), 1, 1, 0, 3).empty());
}

}  // namespace
}  // namespace runtime
