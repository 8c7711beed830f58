// Pictures that lie about their size: a few bytes of header may claim a screen of up to the
// decoder's limit, and an animation may repeat tiny frames on it. Whatever the claim, decoding
// stays within a bounded amount of memory and work: such a picture is refused as a whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "runtime/picture/picture.h"

// The largest single block asked of operator new since the last reset: a picture refused for
// what its bytes cannot hold must be refused before a buffer of its claimed size exists. (The
// picture libraries' own allocations go through malloc and are not seen here.)
namespace {
std::atomic<std::size_t> largestAllocation{0};

void* Allocate(std::size_t size)
{
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
}  // namespace

// Every form that does not take an alignment, so that each block is freed by its own allocator.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace runtime {
namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(RUNTIME_TEST_PICTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A GIF89a with a screen of width x height and `frames` frames of one pixel each at (0, 0), all
// drawn from a two-colour global table. A comment pads the file to a two-thousandth of its screen
// area in bytes, more than LZW data filling the screen would need at its best (about 2700 pixels
// a byte), so that the file is not refused for its size alone; unless `padded` is false.
std::vector<std::uint8_t> TinyFramesOnAScreen(int width, int height, int frames, bool padded = true)
{
    std::vector<std::uint8_t> gif = {'G',
                                     'I',
                                     'F',
                                     '8',
                                     '9',
                                     'a',
                                     static_cast<std::uint8_t>(width),
                                     static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(height),
                                     static_cast<std::uint8_t>(height >> 8),
                                     0x80,
                                     0,
                                     0,  // global table of 2 colours
                                     0,
                                     0,
                                     0,
                                     255,
                                     255,
                                     255};
    // Image descriptor (1 x 1 at 0, 0), LZW minimum code size 2, one data block, terminator.
    constexpr std::array<std::uint8_t, 15> kFrame = {0x2C, 0,    0,    0,    0,    1,    0,   1,
                                                     0,    0x00, 0x02, 0x02, 0x44, 0x01, 0x00};
    for (int i = 0; i < frames; ++i) {
        for (const std::uint8_t byte : kFrame) {
            gif.push_back(byte);
        }
    }
    const std::size_t padding =
        padded ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 2000 : 0;
    gif.insert(gif.end(), {0x21, 0xFE});  // comment extension: sub-blocks of 255 bytes
    for (std::size_t done = 0; done < padding; done += 255) {
        gif.push_back(255);
        gif.insert(gif.end(), 255, ' ');
    }
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

// CRC-32 of PNG chunks (the polynomial of zlib), bit by bit.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A 1 x 1 RGBA PNG whose header claims width x height, with a correct header checksum, so that
// only the missing pixel data can give the lie away.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png = {
        0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0,    13,   'I',  'H',  'D',  'R',  0,
        0,    0,    1,    0,    0,    0,    1,    8,    6,    0,    0,    0,    0,    0,    0,    0,    0,
        0,    0,    10,   'I',  'D',  'A',  'T',  0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    const auto put = [&png](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    };
    put(16, width);
    put(20, height);
    put(29, Crc32(png.data() + 12, 17));  // over the chunk type and its 13 data bytes
    return png;
}

TEST(BadPicture, APngHeaderClaimingMoreThanItsDataIsRefused)
{
    ASSERT_FALSE(DecodePicture(PngClaiming(1, 1)).IsEmpty());  // the honest original decodes
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"4096 x 4096 from one pixel of data", 4096, 4096},
        {"one row 100,000 wide", 100'000, 1},
        {"past the size limit", 100'000, 100'000},
        {"the largest header value", 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> png = PngClaiming(c.width, c.height);
        EXPECT_TRUE(DecodePicture(png).IsEmpty());
        EXPECT_TRUE(DecodePictureScaled(png, 16, 16).IsEmpty());
    }
}

TEST(BadPicture, ATinyAnimationClaimingAHugeScreenIsRefusedAsAWhole)
{
    struct Case {
        const char* name;
        int width, height, frames;
        bool accepted;
    };
    // The screen limit is 8192 x 8192 for one picture; the stored frames of an animation share
    // that limit, and composing it may touch at most four such screens.
    const Case cases[] = {
        {"one frame on the largest screen", 8192, 8192, 1, true},
        {"two frames on the largest screen", 8192, 8192, 2, false},
        {"twenty frames on the largest screen", 8192, 8192, 20, false},
        {"a thousand frames on a 4096-square screen", 4096, 4096, 1000, false},
        {"seventy frames on a modest screen", 300, 300, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> gif = TinyFramesOnAScreen(c.width, c.height, c.frames);
        const Picture picture = DecodePicture(gif);
        EXPECT_EQ(!picture.IsEmpty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(picture.frames.size(), static_cast<std::size_t>(c.frames));
            EXPECT_EQ(picture.width, c.width);
        } else {
            EXPECT_EQ(picture.width, 0);
        }
    }
}

TEST(BadPicture, ScaledDecodingBoundsTheComposingToo)
{
    // Stored at 20 x 20 the frames are small, but each one is composed on the full screen: the
    // composition limit refuses what would hold the GUI thread for minutes.
    const std::vector<std::uint8_t> many = TinyFramesOnAScreen(8192, 8192, 40);
    EXPECT_TRUE(DecodePictureScaled(many, 20, 20).IsEmpty());
    const std::vector<std::uint8_t> few = TinyFramesOnAScreen(4096, 4096, 3);
    const Picture scaled = DecodePictureScaled(few, 20, 20);
    ASSERT_EQ(scaled.frames.size(), 3u);
    EXPECT_EQ(scaled.frames[0].pixels.size(), 20u * 20u * 4u);
}

TEST(BadPicture, AStillPictureAskedForAtAHugeSizeIsRefused)
{
    const std::vector<std::uint8_t> gif = TinyFramesOnAScreen(4, 4, 1);
    EXPECT_FALSE(DecodePictureScaled(gif, 64, 64).IsEmpty());
    EXPECT_TRUE(DecodePictureScaled(gif, 100000, 100000).IsEmpty());
}

// Small files whose headers claim far more than their bytes can hold: each is refused at once,
// before a buffer of its claimed size is allocated. A progressive JPEG claiming 65,500 square is
// refused on its header, before libjpeg buffers its coefficients; a PNG's deflate data or a GIF's
// LZW data cannot expand to the claimed size; a JPEG's first scan needs a bit for every block;
// an arithmetic-coded JPEG has no such bound (a 125-byte one claims 8192 square) and is refused.
TEST(BadPicture, AFileTooSmallForItsClaimedSizeIsRefusedBeforeItsBufferExists)
{
    const char* const files[] = {
        "progressive_claiming_65500_square.jpg",  "png_claiming_8192_square.png",
        "gif_8000_square_twenty_tiny_frames.gif", "cut_short_8192_square_with_end_marker.jpg",
        "arithmetic_coded_8192_square.jpg",
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadFixture(name);
        ASSERT_FALSE(bytes.empty());
        ASSERT_NE(DetectPictureFormat(bytes), PictureFormat::Unknown);
        largestAllocation = 0;
        EXPECT_TRUE(DecodePicture(bytes).IsEmpty());
        EXPECT_TRUE(DecodePictureScaled(bytes, 200, 200).IsEmpty());
        EXPECT_LT(largestAllocation.load(), std::size_t{1} << 20);
    }
}

TEST(BadPicture, AGifScreenItsBytesCouldFillIsKept)
{
    // One tiny frame: 38 bytes cannot paint a 1024-square screen; padded to a 2000th of its
    // area in bytes they could, and the picture is kept.
    const std::vector<std::uint8_t> bare = TinyFramesOnAScreen(1024, 1024, 1, false);
    ASSERT_LT(bare.size(), 40u);
    EXPECT_TRUE(DecodePicture(bare).IsEmpty());
    EXPECT_EQ(DecodePicture(TinyFramesOnAScreen(1024, 1024, 1)).width, 1024);
    EXPECT_EQ(DecodePicture(TinyFramesOnAScreen(64, 64, 1, false)).width, 64);
}

}  // namespace
}  // namespace runtime
