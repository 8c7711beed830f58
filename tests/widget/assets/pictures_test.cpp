// The built-in pictures as the program carries them: formats, sizes, the outline's disc, the
// face's plain areas under the labels, zones and picture box, and the animation's frame layout.

#include <gif_lib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "widget/assets/pictures.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// The disc of both 340 x 340 pictures spans pixel columns 13..331 and rows 16..334.
constexpr double kCentreX = 172.5;
constexpr double kCentreY = 175.5;
constexpr double kRadius = 159.5;
constexpr double kFieldRadius = kRadius - 20;  // inside the ring
// The face's ring goes on past the disc, to cover the outline's edge once the face is scaled into
// the client area (the window's 334 x 334 of 340 x 340: 3 pixels short of the edge, less with
// the smoothing).
constexpr double kFaceRingRadius = kRadius + 6;

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
constexpr Rgba kFaceColour{223, 230, 240, 255};  // Windows colour 0xF0E6DF
constexpr Rgba kRingColour{68, 68, 68, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

double DistanceFromCentre(int x, int y)
{
    return std::hypot(x + 0.5 - kCentreX, y + 0.5 - kCentreY);
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    Rgba At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The PNG's header fields: bit depth and colour type from its IHDR chunk.
struct PngHeader {
    int bitDepth;
    int colourType;
};
PngHeader ReadPngHeader(Bytes png)
{
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_GE(png.size(), 33u);
    EXPECT_TRUE(std::equal(std::begin(kSignature), std::end(kSignature), png.begin()));
    EXPECT_EQ(0, std::memcmp(png.data() + 12, "IHDR", 4));
    return {png[24], png[25]};
}

Image DecodePng(Bytes png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "not a PNG: " << image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "PNG decoding failed: " << image.message;
        out = {};
    }
    return out;
}

std::vector<std::uint8_t> ReadFile(const std::string& name)
{
    std::ifstream in(std::string(DESKCLOCK_ASSETS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, CarryTheCommittedFilesWhole)
{
    const struct {
        const char* file;
        Bytes bytes;
    } kPictures[] = {{"shape_mask.png", widget::pictures::ShapeMask()},
                     {"face_background.png", widget::pictures::FaceBackground()},
                     {"astronaut_animation.gif", widget::pictures::AstronautAnimation()}};
    for (const auto& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        const std::vector<std::uint8_t> file = ReadFile(picture.file);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), picture.bytes.begin(), picture.bytes.end()));
    }
}

TEST(ShapeMask, IsAnOpaque8BitRgbaPng)
{
    const PngHeader header = ReadPngHeader(widget::pictures::ShapeMask());
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    const Image mask = DecodePng(widget::pictures::ShapeMask());
    ASSERT_EQ(mask.width, 340);
    ASSERT_EQ(mask.height, 340);
    EXPECT_TRUE(std::all_of(mask.pixels.begin(), mask.pixels.end(), [](Rgba p) { return p.a == 255; }));
}

// The window keeps exactly the pixels that are not pure white: they must be the disc, edge
// pixels included, and nothing else.
TEST(ShapeMask, KeepsExactlyTheDisc)
{
    const Image mask = DecodePng(widget::pictures::ShapeMask());
    ASSERT_EQ(mask.width, 340);
    int left = 340, right = -1, top = 340, bottom = -1;
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 340; ++x) {
            const bool kept = !(mask.At(x, y) == kWhite);
            const double distance = DistanceFromCentre(x, y);
            if (distance <= kRadius) {
                EXPECT_TRUE(kept) << "white inside the disc at " << x << ", " << y;
            }
            if (distance >= kRadius + 1) {
                EXPECT_FALSE(kept) << "kept outside the disc at " << x << ", " << y;
            }
            if (kept) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(left, 13);
    EXPECT_EQ(right, 331);
    EXPECT_EQ(top, 16);
    EXPECT_EQ(bottom, 334);
    for (const auto& [x, y] : {std::pair{0, 0}, {339, 0}, {0, 339}, {339, 339}})
        EXPECT_EQ(mask.At(x, y), kWhite);
    EXPECT_EQ(mask.At(172, 26), kRingColour);   // the ring, 10 pixels in from the top
    EXPECT_EQ(mask.At(321, 175), kRingColour);  // and from the right
    EXPECT_EQ(mask.At(172, 175), kFaceColour);  // the field
}

// A unit rectangle in the window's client coordinates: left, top, width, height.
struct UnitRect {
    const char* unit;
    int left, top, width, height;
};
constexpr std::array<UnitRect, 3> kLabels = {
    {{"time", 112, 100, 120, 48}, {"seconds", 223, 111, 48, 44}, {"date", 224, 160, 72, 48}}};
constexpr std::array<UnitRect, 3> kPlainUnits = {{{"lower opacity zone", 56, 112, 56, 40},
                                                  {"raise opacity zone", 56, 160, 56, 40},
                                                  {"picture box", 128, 152, 78, 78}}};

// The back picture is centred in the client area and scaled down to fit it, so a client
// rectangle lands on the picture somewhere between its own place (no frame) and that place
// scaled by 340 / 332 (a frame of 4 pixels). Where it may land, and where it always lies:
struct PictureArea {
    double left, top, right, bottom;
    bool Contains(int x, int y) const { return x + 1 > left && x < right && y + 1 > top && y < bottom; }
};
constexpr double kMostScale = 340.0 / 332.0;
PictureArea MayCover(const UnitRect& r, double margin)
{
    return {r.left - margin, r.top - margin, (r.left + r.width) * kMostScale + margin,
            (r.top + r.height) * kMostScale + margin};
}
PictureArea AlwaysCovers(const UnitRect& r)
{
    return {r.left * kMostScale, r.top * kMostScale, double(r.left + r.width), double(r.top + r.height)};
}

TEST(FaceBackground, IsAn8BitRgbaPngOfTheDiscWithItsRingReachingPastItOnATransparentGround)
{
    const PngHeader header = ReadPngHeader(widget::pictures::FaceBackground());
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    const Image face = DecodePng(widget::pictures::FaceBackground());
    ASSERT_EQ(face.width, 340);
    ASSERT_EQ(face.height, 340);
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 340; ++x) {
            const double distance = DistanceFromCentre(x, y);
            if (distance >= kFaceRingRadius + 1) {
                EXPECT_EQ(face.At(x, y).a, 0) << x << ", " << y;
            }
            if (distance <= kFaceRingRadius - 1) {
                EXPECT_EQ(face.At(x, y).a, 255) << x << ", " << y;
            }
            if (distance >= kFieldRadius + 1 && distance <= kFaceRingRadius - 1) {
                EXPECT_EQ(face.At(x, y), kRingColour) << x << ", " << y;
            }
        }
    }
}

// Inside the field every decoration keeps clear of the labels, the click zones and the picture
// box, except the mock-up time and date, which lie wholly under the labels that cover them.
TEST(FaceBackground, DecorationsLeaveTheUnitsOnPlainFaceColour)
{
    const Image face = DecodePng(widget::pictures::FaceBackground());
    ASSERT_EQ(face.width, 340);
    std::array<int, kLabels.size()> inkUnderLabel{};
    for (int y = 0; y < 340; ++y) {
        for (int x = 0; x < 340; ++x) {
            if (DistanceFromCentre(x, y) >= kFieldRadius - 1)
                continue;
            const bool plain = face.At(x, y) == kFaceColour;
            bool underLabel = false;
            for (std::size_t i = 0; i < kLabels.size(); ++i) {
                if (AlwaysCovers(kLabels[i]).Contains(x, y)) {
                    underLabel = true;
                    if (face.At(x, y).r < 128)
                        ++inkUnderLabel[i];
                }
            }
            if (plain || underLabel)
                continue;
            for (const auto& units : {kLabels, kPlainUnits})
                for (const UnitRect& unit : units)
                    EXPECT_FALSE(MayCover(unit, 2).Contains(x, y))
                        << "decoration at " << x << ", " << y << " by the " << unit.unit;
        }
    }
    for (std::size_t i = 0; i < kLabels.size(); ++i)
        EXPECT_GT(inkUnderLabel[i], 0) << "no mock-up under the " << kLabels[i].unit << " label";
}

// --- The animation ------------------------------------------------------------------------------

struct GifReader {
    Bytes bytes;
    std::size_t offset = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int length)
{
    auto* reader = static_cast<GifReader*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), reader->bytes.size() - reader->offset);
    std::memcpy(into, reader->bytes.data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

class AstronautAnimation : public ::testing::Test {
protected:
    void SetUp() override
    {
        int error = 0;
        m_gif = DGifOpen(&m_reader, ReadGifBytes, &error);
        ASSERT_NE(m_gif, nullptr) << GifErrorString(error);
        ASSERT_EQ(DGifSlurp(m_gif), GIF_OK) << GifErrorString(m_gif->Error);
    }
    void TearDown() override
    {
        int error = 0;
        if (m_gif)
            DGifCloseFile(m_gif, &error);
    }

    GifReader m_reader{widget::pictures::AstronautAnimation()};
    GifFileType* m_gif = nullptr;
};

TEST_F(AstronautAnimation, IsAGif89aWithAFullColourTable)
{
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_reader.bytes.data()), 6), "GIF89a");
    EXPECT_EQ(m_gif->SWidth, 534);
    EXPECT_EQ(m_gif->SHeight, 598);
    ASSERT_NE(m_gif->SColorMap, nullptr);
    EXPECT_EQ(m_gif->SColorMap->ColorCount, 256);
    EXPECT_EQ(m_gif->ImageCount, 71);
}

TEST_F(AstronautAnimation, LoopsForever)
{
    ASSERT_GT(m_gif->ImageCount, 0);
    const SavedImage& first = m_gif->SavedImages[0];
    bool found = false;
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        if (block.Function != APPLICATION_EXT_FUNC_CODE || block.ByteCount != 11 ||
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) != 0)
            continue;
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        ASSERT_EQ(data.ByteCount, 3);
        EXPECT_EQ(data.Bytes[0], 1);
        EXPECT_EQ(data.Bytes[1] | data.Bytes[2] << 8, 0) << "loop count";
        found = true;
    }
    EXPECT_TRUE(found) << "no looping extension before the first frame";
}

TEST_F(AstronautAnimation, FramesHaveTheirDelaysDisposalAndTransparency)
{
    constexpr std::array<int, 3> kDelays = {3, 2, 2};
    for (int i = 0; i < m_gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(m_gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, kDelays[static_cast<std::size_t>(i) % 3]);
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        if (i > 0) {
            EXPECT_EQ(control.TransparentColor, 0);
        }
        EXPECT_EQ(m_gif->SavedImages[i].ImageDesc.ColorMap, nullptr) << "a local colour table";
        EXPECT_FALSE(m_gif->SavedImages[i].ImageDesc.Interlace);
    }
}

// The first frame covers the whole picture; every later one is the tight bounds of what changes:
// each of its four edges holds a pixel that differs from the picture before it.
TEST_F(AstronautAnimation, LaterFramesHoldOnlyWhatChanges)
{
    const int width = m_gif->SWidth;
    const int height = m_gif->SHeight;
    ASSERT_GT(m_gif->ImageCount, 1);
    const GifImageDesc& first = m_gif->SavedImages[0].ImageDesc;
    ASSERT_EQ(first.Left, 0);
    ASSERT_EQ(first.Top, 0);
    ASSERT_EQ(first.Width, width);
    ASSERT_EQ(first.Height, height);
    const auto rowLength = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> picture(
        m_gif->SavedImages[0].RasterBits,
        m_gif->SavedImages[0].RasterBits + rowLength * static_cast<std::size_t>(height));
    const GifColorType corner = m_gif->SColorMap->Colors[picture[0]];
    EXPECT_EQ(corner.Red, 224);
    EXPECT_EQ(corner.Green, 230);
    EXPECT_EQ(corner.Blue, 239);

    for (int i = 1; i < m_gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const SavedImage& frame = m_gif->SavedImages[i];
        const GifImageDesc& d = frame.ImageDesc;
        ASSERT_TRUE(d.Left >= 0 && d.Top >= 0 && d.Width > 0 && d.Height > 0 && d.Left + d.Width <= width &&
                    d.Top + d.Height <= height);
        EXPECT_LT(d.Width * d.Height, width * height);
        bool topChanges = false, bottomChanges = false, leftChanges = false, rightChanges = false;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                // Inside the frame, and the frame inside the screen, as asserted above.
                const std::uint8_t index =
                    frame.RasterBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.Width) +
                                     static_cast<std::size_t>(x)];
                std::uint8_t& pixel = picture[static_cast<std::size_t>(d.Top + y) * rowLength +
                                              static_cast<std::size_t>(d.Left + x)];
                if (index == 0 || index == pixel)
                    continue;
                pixel = index;
                topChanges |= y == 0;
                bottomChanges |= y == d.Height - 1;
                leftChanges |= x == 0;
                rightChanges |= x == d.Width - 1;
            }
        }
        EXPECT_TRUE(topChanges && bottomChanges && leftChanges && rightChanges);
    }
}

}  // namespace
