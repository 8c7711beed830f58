/*
 * Encodes pictures in memory with libpng, libjpeg and giflib and returns the file's bytes as a
 * vector. The row-based PNG writer and the GIF writer give their library a pointer to the result
 * vector, and a callback appends each piece of output to it; the simplified PNG writer and the
 * JPEG writer go through a buffer that is sized or allocated by the library. Failures reported by
 * libpng and giflib are turned into std::runtime_error, so a broken fixture stops the test with a
 * message. The ready-made animation is only a description, which still has to go through the GIF
 * writer. Calls share no state.
 */
#include "tests/runtime/picture_fixtures.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace runtime::testing {

// Uses libpng's simplified API in two passes, one to learn the size and one to write. The pixels
// must number width * height, because libpng reads that many from the raw buffer without knowing
// its length.
std::vector<std::uint8_t> MakePng(int width, int height, const std::vector<Rgba>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> raw;
    for (const Rgba& p : pixels)
        raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    png_alloc_size_t size = 0;
    // With a null buffer nothing is stored and only size is set. A row stride of 0 means tightly
    // packed rows.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr) == 0)
        throw std::runtime_error("PNG size query failed");
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, raw.data(), 0, nullptr) == 0)
        throw std::runtime_error("PNG encoding failed");
    // The second call sets size to the bytes really written, so any slack at the end is cut off.
    bytes.resize(size);
    return bytes;
}

namespace {

// libpng calls this many times per file, so the data is appended; the vector is the I/O pointer
// registered with png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Given a null flush callback, libpng would fall back to its stdio version, which takes the I/O
// pointer for a FILE*; here that pointer is a vector.
void FlushNothing(png_structp) {}

}  // namespace

std::vector<std::uint8_t> MakePng(const PngLayout& layout)
{
    // Grey and palette pictures keep one sample per pixel; for a palette it is the index.
    std::size_t channels = 1;
    if (layout.colourType == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (layout.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    else if (layout.colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    // A 9 x 7 RGB picture, for example, has 27 samples a row and needs 189 in all.
    const std::size_t perRow = static_cast<std::size_t>(layout.width) * channels;
    if (layout.samples.size() != perRow * static_cast<std::size_t>(layout.height))
        throw std::runtime_error("PNG samples do not match the size");
    // Rows packed at the file's depth, big-endian for 16 bits.
    const std::size_t bytesPerSample = layout.bitDepth == 16 ? 2 : 1;
    std::vector<std::uint8_t> packed;
    for (const std::uint16_t v : layout.samples) {
        // A 16-bit sample 0x1234 becomes 0x12, 0x34. At lower depths only the low byte is stored,
        // one byte per sample even for 1-bit pictures.
        if (bytesPerSample == 2)
            packed.push_back(static_cast<std::uint8_t>(v >> 8));
        packed.push_back(static_cast<std::uint8_t>(v));
    }
    // The row pointers are taken only now that packed has its final size, since growing it could
    // move the data.
    std::vector<png_bytep> rows;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(packed.data() + static_cast<std::size_t>(y) * perRow * bytesPerSample);

    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero value, where the write
    // struct is released before the exception is thrown.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &bytes, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const Rgba& c : layout.palette) {
        colours.push_back(png_color{c.r, c.g, c.b});
        alphas.push_back(c.a);
    }
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // For a picture without a palette the list is empty, any_of gives false and no tRNS chunk is
    // written.
    if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    if (layout.gamma != 0)
        png_set_gAMA(png, info, layout.gamma);
    png_write_info(png, info);
    // At depth 1 libpng folds eight of these bytes into one file byte; without this call it would
    // take the rows as already packed.
    if (layout.bitDepth < 8)
        png_set_packing(png);  // rows hold one sample a byte
    // png_write_image runs the Adam7 passes itself, so full rows are passed for interlaced files
    // too.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The alpha of the colour is dropped, as the JPEG gets three components. The default libjpeg error
// manager ends the process on a fatal error instead of returning.
std::vector<std::uint8_t> MakeSolidJpeg(int width, int height, Rgba colour, bool smallestProgressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, while quality and
    // progression are adjusted after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, smallestProgressive ? 1 : 95, TRUE);
    if (smallestProgressive) {
        info.optimize_coding = TRUE;
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {colour.r, colour.g, colour.b});
    // jpeg_write_scanlines advances next_scanline, which ends the loop; the same row serves for
    // every line.
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    // jpeg_mem_dest allocated the buffer with malloc and leaves freeing it to the caller, once the
    // bytes are copied.
    std::free(buffer);
    return bytes;
}

namespace {

// giflib takes a return value other than count as a failed write.
int WriteGifBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

void Check(int status, const char* what)
{
    if (status == GIF_ERROR)
        throw std::runtime_error(what);
}

}  // namespace

std::vector<std::uint8_t> MakeGif(const GifAnimation& animation)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteGifBytes, &error);
    if (gif == nullptr)
        throw std::runtime_error("EGifOpen failed");
    // The version goes out with the screen descriptor, so GIF89a, which the extension blocks need,
    // is chosen first.
    EGifSetGifVersion(gif, true);

    // giflib accepts only powers of two as table sizes: five colours give 8 entries, the last
    // three black.
    int tableSize = 2;
    while (tableSize < static_cast<int>(animation.palette.size()))
        tableSize *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < animation.palette.size(); ++i)
        colours[i] = GifColorType{animation.palette[i].r, animation.palette[i].g, animation.palette[i].b};
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
    Check(EGifPutScreenDesc(gif, animation.width, animation.height, 8, 0, map), "screen");
    // The screen descriptor call keeps its own copy of the map, so this one can be freed.
    GifFreeMapObject(map);

    if (animation.looping) {
        // The count is stored low byte first after the sub-block id 1: 300 gives 1, 44, 1.
        const GifByteType loop[3] = {1, static_cast<GifByteType>(animation.loopCount & 0xFF),
                                     static_cast<GifByteType>(animation.loopCount >> 8)};
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop leader");
        Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop name");
        Check(EGifPutExtensionBlock(gif, 3, loop), "loop count");
        Check(EGifPutExtensionTrailer(gif), "loop trailer");
    }

    for (const GifFrame& frame : animation.frames) {
        // A graphics control block applies to the image that follows it, so it is written before
        // the image descriptor.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = frame.disposal;
        gcb.DelayTime = frame.delayHundredths;
        gcb.TransparentColor = frame.transparentIndex;
        GifByteType control[4];
        const std::size_t length = EGifGCBToExtension(&gcb, control);
        Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), control), "gcb");
        Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                               nullptr),
              "image");
        std::vector<int> rows;
        if (frame.interlaced) {
            // giflib stores lines in the order it gets them, so the passes are made here. For 11
            // rows the order is 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < frame.height; y += step[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y)
                rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            Check(EGifPutLine(gif, line.data(), frame.width), "line");
        }
    }
    // Closing writes the GIF trailer, so the bytes are complete only after it.
    Check(EGifCloseFile(gif, &error), "close");
    return bytes;
}

GifAnimation ThreeColourAnimation(int width, int height, int disposal)
{
    GifAnimation animation{.width = width,
                           .height = height,
                           .palette = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                           .looping = true,
                           .loopCount = 0,
                           .frames = {}};
    // Palette entry 0, black, stays unused; indices 1 to 3 fill one frame each.
    for (std::uint8_t colour = 1; colour <= 3; ++colour) {
        GifFrame frame;
        frame.width = width;
        frame.height = height;
        frame.indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
        frame.delayHundredths = 2;
        frame.disposal = disposal;
        animation.frames.push_back(frame);
    }
    return animation;
}

}  // namespace runtime::testing
