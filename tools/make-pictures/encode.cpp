/*
 * Turns finished pixels into PNG or GIF bytes held in memory. Both encoders hand the library the
 * address of a local byte vector as its user pointer, and the append callbacks fetch that pointer
 * back and add each chunk at the end. So the vector must outlive the writer, and the bytes are
 * complete only once the end or close call has run. A library failure reaches the caller as a
 * std::runtime_error, after the writer has been released.
 */
#include "tools/make-pictures/encode.h"

#include <gif_lib.h>
#include <png.h>

#include <stdexcept>
#include <string>

namespace pictures {
namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// giflib compares the returned count with the length it asked for and treats a smaller one as a
// write error.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void Check(int gifResult, const char* what)
{
    if (gifResult != GIF_OK)
        throw std::runtime_error(std::string("GIF writing failed: ") + what);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // This also runs when png itself is null, which libpng accepts, so one branch covers both
        // failed allocations.
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("PNG writer could not start");
    }
    // libpng reports an error by jumping back here with a non-zero value, so this branch cleans up
    // for every png call below it. It has to be set before the first of them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG writing failed");
    }
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // The image must hold width * height * 4 bytes, as nothing here checks it. The cast only
        // satisfies the parameter type.
        auto* row = const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * rowBytes);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeGif(int width, int height, const GifPalette& palette,
                                    const std::vector<GifFrame>& frames)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
    if (!gif)
        throw std::runtime_error("GIF writer could not start");

    GifColorType colours[256];
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    try {
        // The version goes out with the screen descriptor, so it must be chosen before that call.
        EGifSetGifVersion(gif, true);
        Check(EGifPutScreenDesc(gif, width, height, 8, 0, map), "screen");

        // Application extension: loop count 0, play for ever.
        static constexpr char kApplication[] = "NETSCAPE2.0";
        // Sub-block id 1, then the loop count as two bytes, low byte first.
        static constexpr GifByteType kLoopForever[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Check(EGifPutExtensionBlock(gif, 11, kApplication), "loop");
        Check(EGifPutExtensionBlock(gif, 3, kLoopForever), "loop");
        Check(EGifPutExtensionTrailer(gif), "loop");

        for (const GifFrame& frame : frames) {
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSE_DO_NOT;
            control.UserInputFlag = false;
            control.DelayTime = frame.delay;
            control.TransparentColor = frame.transparentZero ? 0 : NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            const std::size_t length = EGifGCBToExtension(&control, extension);
            // A graphics control block applies to the image that follows it, so it is written
            // before each image descriptor.
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
                  "frame control");
            // The null colour map makes the frame use the global table.
            Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr),
                  "frame");
            const auto rowLength = static_cast<std::size_t>(frame.width);
            for (int y = 0; y < frame.height; ++y) {
                auto* row =
                    const_cast<GifPixelType*>(frame.indices.data() + static_cast<std::size_t>(y) * rowLength);
                Check(EGifPutLine(gif, row, frame.width), "frame row");
            }
        }
    } catch (...) {
        // giflib keeps its own copy of the map, so this one is freed here on failure and below on
        // success.
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
        throw;
    }
    GifFreeMapObject(map);
    // Closing writes the GIF's final byte and can still fail, so its result counts too.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error("GIF writing failed: close");
    return out;
}

}  // namespace pictures
