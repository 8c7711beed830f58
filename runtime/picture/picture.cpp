#include "runtime/picture/picture.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace runtime {
namespace {

// Pictures larger than this many pixels are refused: a few corrupt header bytes must not make us
// allocate gigabytes.
constexpr std::size_t kMaxPixels = std::size_t{1} << 26;  // 8192 x 8192

// An animation is bounded as a whole as well: its stored frames together hold at most kMaxPixels,
// and composing it touches at most this many canvas pixels, so that a small file with a large
// screen and many tiny frames can neither exhaust memory nor hold the GUI thread for minutes.
constexpr std::size_t kMaxComposedPixels = std::size_t{1} << 28;

bool SizeAcceptable(long width, long height)
{
    return width > 0 && height > 0 &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxPixels;
}

// What the bytes of a file can possibly hold: each format's best compression, applied to the whole
// file (its size is an upper bound on its compressed data). A header claiming more pixels than that
// is a lie or a truncation, and is refused before anything of its claimed size is allocated.
//
// Deflate (PNG) at best codes a 258-byte match in two bits, a length and a distance code of one
// bit each: at most 1032 bytes of filtered pixel rows per byte.
constexpr std::uint64_t kDeflateMaxRatio = 1032;
// A GIF's LZW code of w bits stands for at most 2^w + 2 pixels (the code table has grown by one
// entry per code, and each entry is one pixel longer than an earlier one), and codes are at most
// 12 bits wide: no more than 342 pixels per bit, 2732 per byte. This bound allows 4096 per byte.
constexpr std::uint64_t kLzwMaxPixelsPerByte = 4096;
// A Huffman-coded JPEG's first scan spends at least one bit on every 8 x 8 block of each of its
// components: a sequential scan codes each block's DC difference and a progressive file starts
// with a DC scan, and Huffman codes are 1 to 16 bits long.
constexpr std::uint64_t kJpegMinBlocksPerByte = 8;

// Receives each composed frame; either keeps it at its own size or scales it at once.
struct FrameSink {
    int width = 0;  // size of the frames as stored
    int height = 0;
    bool scale = false;
    Picture* picture = nullptr;

    std::size_t storedPixels = 0;    // of every frame added so far
    std::size_t composedPixels = 0;  // canvas pixels of every frame added so far

    // False, and nothing added, once the frame would take the picture past either limit.
    bool Add(const std::vector<std::uint8_t>& canvas, int canvasWidth, int canvasHeight, int delayMs)
    {
        if (!Count(canvasWidth, canvasHeight))
            return false;
        Store(scale ? ScalePixels(canvas, canvasWidth, canvasHeight, width, height) : canvas, delayMs);
        return true;
    }

    // The same for pixels that are not needed afterwards: a still picture kept at its own size is
    // moved into its frame, not copied.
    bool Add(std::vector<std::uint8_t>&& pixels, int pixelsWidth, int pixelsHeight, int delayMs)
    {
        if (!Count(pixelsWidth, pixelsHeight))
            return false;
        Store(scale ? ScalePixels(pixels, pixelsWidth, pixelsHeight, width, height) : std::move(pixels),
              delayMs);
        return true;
    }

private:
    bool Count(int canvasWidth, int canvasHeight)
    {
        // Both sizes are positive: the frame size is checked before decoding, the canvas size by
        // each format's decoder.
        const std::size_t composed =
            static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(canvasHeight);
        const std::size_t stored =
            scale ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : composed;
        if (storedPixels + stored > kMaxPixels || composedPixels + composed > kMaxComposedPixels)
            return false;
        storedPixels += stored;
        composedPixels += composed;
        return true;
    }

    void Store(std::vector<std::uint8_t> pixels, int delayMs)
    {
        PictureFrame frame;
        frame.delayMs = delayMs;
        frame.pixels = std::move(pixels);
        picture->frames.push_back(std::move(frame));
    }
};

// ---- PNG: libpng's simplified read interface, straight into our BGRA buffer; 16-bit files
// through the row interface (below) ----

// Filtered bytes of the pixel rows the header promises, at least: every pixel's bits, packed.
// The header's fields are read from their fixed places; libpng has checked them by then, and the
// size has been found acceptable, so the product cannot overflow.
std::uint64_t PngRowBytesClaimed(std::span<const std::uint8_t> bytes)
{
    const auto field = [&bytes](std::size_t at) {
        return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
               std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    const std::uint64_t width = field(16), height = field(20);
    const unsigned depth = bytes[24];
    unsigned channels = 1;  // grey and palette
    switch (bytes[25]) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
    }
    return width * height * depth * channels / 8;
}

struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

void ReadPngBytes(png_structp png, png_bytep target, std::size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->offset)
        png_error(png, "cut off");
    std::memcpy(target, source->bytes.data() + source->offset, count);
    source->offset += count;
}

[[noreturn]] void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// A 16-bit RGBA row (big-endian samples) to BGRA: each sample becomes v / 257, rounded down, the
// 8-bit value that ImageMagick gives for it.
void NarrowPngRow(const std::uint8_t* wide, std::uint8_t* out, png_uint_32 width)
{
    for (png_uint_32 x = 0; x < width; ++x, wide += 8, out += 4) {
        const auto sample = [wide](int i) {
            return static_cast<std::uint8_t>((unsigned{wide[2 * i]} << 8 | wide[2 * i + 1]) / 257);
        };
        out[0] = sample(2);
        out[1] = sample(1);
        out[2] = sample(0);
        out[3] = sample(3);
    }
}

// 16-bit files, through libpng's row interface: its simplified interface takes 16-bit samples
// without gamma information for linear light (and so brightens them) and misplaces the rows of
// interlaced ones. Here samples keep their values; only a file that states its gamma (gAMA, sRGB)
// is converted from it to sRGB, as the simplified interface does for 8-bit files. An interlaced
// file needs all its 16-bit rows at once, another one row at a time. The buffers are the caller's,
// so no object with a destructor lives in the frame that a libpng error jumps out of.
bool ReadPng16Into(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels,
                   std::vector<std::uint8_t>& wide, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{bytes};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    png_set_expand(png);  // a grey or colour key in tRNS becomes alpha
    png_set_gray_to_rgb(png);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);  // no gamma stated: taken as sRGB
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t rowBytes = std::size_t{width} * 8;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row layout");
    pixels.resize(std::size_t{width} * height * 4);
    wide.resize(interlaced ? rowBytes * height : rowBytes);
    if (interlaced) {
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = wide.data() + y * rowBytes;
        png_read_image(png, rows.data());
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        png_bytep row = wide.data() + (interlaced ? y * rowBytes : 0);
        if (!interlaced)
            png_read_row(png, row, nullptr);
        NarrowPngRow(row, pixels.data() + std::size_t{y} * width * 4, width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool DecodePng(std::span<const std::uint8_t> bytes, FrameSink& sink, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        png_image_free(&image);
        return false;
    }
    if (!SizeAcceptable(image.width, image.height) ||
        PngRowBytesClaimed(bytes) > kDeflateMaxRatio * bytes.size()) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint8_t> pixels;
    if (bytes[24] == 16) {  // the header's bit depth
        png_image_free(&image);
        std::vector<std::uint8_t> wide;
        std::vector<png_bytep> rows;
        if (!ReadPng16Into(bytes, pixels, wide, rows))
            return false;
        return sink.Add(std::move(pixels), width, height, 0);
    }
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok)
        return false;
    return sink.Add(std::move(pixels), width, height, 0);
}

// ---- JPEG: libjpeg; its errors jump back here instead of ending the process ----

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's whole-image buffers (a progressive or multi-scan file keeps every coefficient) may
// take at most what the largest picture we accept needs: four components at full resolution, two
// bytes per coefficient, and room for its tables and row buffers.
constexpr long kJpegMemoryLimit = static_cast<long>(kMaxPixels * 4 * 2 + (std::size_t{32} << 20));

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Warnings are not printed. A file whose scan data runs out, at the end of the file or at a
// marker, only makes libjpeg warn and fill the rest with grey; we refuse it at once instead, like
// every other truncated picture.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        JpegErrorExit(info);
}

// Whether the first scan's share of the file could hold the picture the header claims.
// Arithmetic coding has no such bound (a run of empty blocks costs next to no bits, and its
// decoder pads a short scan with zeros without a warning), so arithmetic-coded files are refused.
bool JpegDataCanFill(const jpeg_decompress_struct& info, std::size_t size)
{
    if (info.arith_code)
        return false;
    std::uint64_t blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks +=
            std::uint64_t{info.cur_comp_info[i]->width_in_blocks} * info.cur_comp_info[i]->height_in_blocks;
    return blocks <= kJpegMinBlocksPerByte * size;
}

// Reads the scan lines into BGRA, growing the pixels (reserved in full) a row at a time, so that a
// file whose scan data runs out costs memory only for the rows it had. Kept apart from the set-up
// so that no object with a destructor lives in the frame that a libjpeg error jumps out of.
bool ReadJpegLines(jpeg_decompress_struct& info, std::vector<std::uint8_t>& pixels, std::uint8_t* line)
{
    const auto width = info.output_width;
    while (info.output_scanline < info.output_height) {
        JSAMPROW target = line;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            return false;
        pixels.resize(pixels.size() + std::size_t{width} * 4);
        std::uint8_t* row = pixels.data() + pixels.size() - std::size_t{width} * 4;
        for (JDIMENSION x = 0; x < width; ++x) {
            std::uint8_t* out = row + std::size_t{x} * 4;
            if (info.out_color_space == JCS_CMYK) {
                // Adobe writes CMYK inverted: each stored value is 255 - ink.
                const unsigned c = line[x * 4], m = line[x * 4 + 1], y = line[x * 4 + 2], k = line[x * 4 + 3];
                out[0] = static_cast<std::uint8_t>(y * k / 255);
                out[1] = static_cast<std::uint8_t>(m * k / 255);
                out[2] = static_cast<std::uint8_t>(c * k / 255);
            } else if (info.out_color_space == JCS_GRAYSCALE) {
                out[0] = out[1] = out[2] = line[x];
            } else {
                out[0] = line[x * 3 + 2];
                out[1] = line[x * 3 + 1];
                out[2] = line[x * 3];
            }
            out[3] = 255;
        }
    }
    return true;
}

bool DecodeJpegInto(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pixels,
                    std::vector<std::uint8_t>& line, int& width, int& height)
{
    jpeg_decompress_struct info{};
    JpegErrorManager error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegMessage;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // The header is read up to the first scan; nothing of the picture's size is allocated yet.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !SizeAcceptable(info.image_width, info.image_height) || !JpegDataCanFill(info, bytes.size())) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    else if (info.jpeg_color_space == JCS_GRAYSCALE)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (!SizeAcceptable(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The buffers are sized here but owned by the caller, whose frame no error jumps across.
    pixels.reserve(std::size_t{info.output_width} * info.output_height * 4);
    line.resize(std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components));
    const bool ok = ReadJpegLines(info, pixels, line.data());
    // Not finished: every line is there, and what may follow the last scan does not matter.
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return ok;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, FrameSink& sink, int& width, int& height)
{
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> line;
    if (!DecodeJpegInto(bytes, pixels, line, width, height))
        return false;
    return sink.Add(std::move(pixels), width, height, 0);
}

// ---- GIF: giflib, read record by record so that only one canvas is ever at full size ----

struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* target, int count)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t available = source->bytes.size() - source->offset;
    const std::size_t n = std::min(available, static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(target, source->bytes.data() + source->offset, n);
    source->offset += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The frame-control values that apply to the next image (a graphics control extension).
struct FrameControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delayHundredths = 0;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

// Rows of an interlaced image arrive in four passes: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRowOrder(int height)
{
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    constexpr std::array<int, 4> kStart = {0, 4, 2, 1};
    constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
    for (std::size_t pass = 0; pass < kStart.size(); ++pass)
        for (int row = kStart[pass]; row < height; row += kStep[pass])
            order.push_back(row);
    return order;
}

void ClearRect(std::vector<std::uint8_t>& canvas, int canvasWidth, int canvasHeight, int left, int top,
               int width, int height)
{
    const int x0 = std::clamp(left, 0, canvasWidth), x1 = std::clamp(left + width, 0, canvasWidth);
    const int y0 = std::clamp(top, 0, canvasHeight), y1 = std::clamp(top + height, 0, canvasHeight);
    for (int y = y0; y < y1; ++y)
        std::fill(canvas.begin() + (static_cast<std::ptrdiff_t>(y) * canvasWidth + x0) * 4,
                  canvas.begin() + (static_cast<std::ptrdiff_t>(y) * canvasWidth + x1) * 4, 0);
}

bool DecodeGif(std::span<const std::uint8_t> bytes, FrameSink& sink, Picture& picture, int& width,
               int& height)
{
    GifSource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadGifBytes, &error));
    // The screen is painted only by the frames' LZW data, which the file's bytes bound.
    if (!gif || !SizeAcceptable(gif->SWidth, gif->SHeight) ||
        std::uint64_t{static_cast<std::size_t>(gif->SWidth) * static_cast<std::size_t>(gif->SHeight)} >
            kLzwMaxPixelsPerByte * bytes.size())
        return false;
    width = gif->SWidth;
    height = gif->SHeight;

    // The canvas starts fully transparent; "restore to background" clears to transparent too, as
    // the background colour index is not used by today's viewers either.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
    std::vector<std::uint8_t> saved;  // the canvas before a frame whose disposal restores it
    std::vector<GifPixelType> line;
    FrameControl control;

    // What the previous frame asked to be done with its rectangle before the next one is drawn.
    int pendingDisposal = DISPOSAL_UNSPECIFIED;
    int pendingLeft = 0, pendingTop = 0, pendingWidth = 0, pendingHeight = 0;

    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            // A file cut off after complete frames keeps them; one cut off earlier has nothing.
            return !picture.frames.empty();
        }
        if (record == TERMINATE_RECORD_TYPE)
            return !picture.frames.empty();

        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            bool first = true;
            bool looping = false;
            while (block != nullptr) {
                if (code == GRAPHICS_EXT_FUNC_CODE && first) {
                    GraphicsControlBlock gcb{};
                    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                        control.disposal = gcb.DisposalMode;
                        control.delayHundredths = gcb.DelayTime;
                        control.transparentIndex = gcb.TransparentColor;
                    }
                } else if (code == APPLICATION_EXT_FUNC_CODE) {
                    if (first && block[0] == 11 &&
                        (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                         std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0))
                        looping = true;
                    else if (!first && looping && block[0] >= 3 && block[1] == 1)
                        picture.loopCount = block[2] | (block[3] << 8);
                }
                first = false;
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
            continue;
        }

        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return false;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (colours == nullptr || desc.Width <= 0 || desc.Height <= 0)
            return false;

        // The previous frame's disposal comes first.
        if (pendingDisposal == DISPOSE_BACKGROUND)
            ClearRect(canvas, width, height, pendingLeft, pendingTop, pendingWidth, pendingHeight);
        else if (pendingDisposal == DISPOSE_PREVIOUS && !saved.empty())
            canvas = saved;
        if (control.disposal == DISPOSE_PREVIOUS)
            saved = canvas;

        const std::vector<int> rows = desc.Interlace ? InterlacedRowOrder(desc.Height) : std::vector<int>{};
        line.resize(static_cast<std::size_t>(desc.Width));
        for (int i = 0; i < desc.Height; ++i) {
            if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                return false;  // a frame cut off in its pixels: the whole picture is refused
            const int y = desc.Top + (desc.Interlace ? rows[static_cast<std::size_t>(i)] : i);
            if (y < 0 || y >= height)
                continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int index = line[static_cast<std::size_t>(x)];
                const int cx = desc.Left + x;
                if (index == control.transparentIndex || index >= colours->ColorCount || cx >= width)
                    continue;
                const GifColorType& c = colours->Colors[index];
                // y in [0, height); cx in [0, width), as the file stores a frame's left edge unsigned.
                std::uint8_t* out =
                    canvas.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(cx)) *
                                        4;
                out[0] = c.Blue;
                out[1] = c.Green;
                out[2] = c.Red;
                out[3] = 255;
            }
        }

        const int delayMs = control.delayHundredths > 0 ? control.delayHundredths * 10 : kDefaultFrameDelayMs;
        if (!sink.Add(canvas, width, height, delayMs))
            return false;  // the animation as a whole is too large: refused like a too-large screen
        pendingDisposal = control.disposal;
        pendingLeft = desc.Left;
        pendingTop = desc.Top;
        pendingWidth = desc.Width;
        pendingHeight = desc.Height;
        control = FrameControl{};
    }
}

Picture Decode(std::span<const std::uint8_t> bytes, std::optional<std::pair<int, int>> frameSize)
{
    Picture picture;
    if (frameSize && (frameSize->first <= 0 || frameSize->second <= 0))
        return picture;
    FrameSink sink;
    sink.picture = &picture;
    if (frameSize) {
        sink.scale = true;
        sink.width = frameSize->first;
        sink.height = frameSize->second;
    }
    int width = 0, height = 0;
    bool ok = false;
    switch (DetectPictureFormat(bytes)) {
    case PictureFormat::Png: ok = DecodePng(bytes, sink, width, height); break;
    case PictureFormat::Jpeg: ok = DecodeJpeg(bytes, sink, width, height); break;
    case PictureFormat::Gif: ok = DecodeGif(bytes, sink, picture, width, height); break;
    case PictureFormat::Unknown: break;
    }
    if (!ok)
        return Picture{};
    picture.width = frameSize ? frameSize->first : width;
    picture.height = frameSize ? frameSize->second : height;
    // A still picture has no delay; a one-frame GIF is still.
    if (picture.frames.size() == 1)
        picture.frames.front().delayMs = 0;
    return picture;
}

// One destination pixel's share of the source along one axis: source indices [first, first +
// weights.size()) with their coverage, summing to 1.
struct AxisSpan {
    int first = 0;
    std::vector<float> weights;
};

std::vector<AxisSpan> AxisSpans(int sourceSize, int targetSize)
{
    std::vector<AxisSpan> spans(static_cast<std::size_t>(targetSize));
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double start = i * ratio;
        const double end = (i + 1) * ratio;
        AxisSpan& span = spans[static_cast<std::size_t>(i)];
        span.first = std::min(static_cast<int>(std::floor(start)), sourceSize - 1);
        const int last = std::min(static_cast<int>(std::ceil(end)), sourceSize);  // exclusive
        for (int s = span.first; s < std::max(last, span.first + 1); ++s) {
            const double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
            span.weights.push_back(static_cast<float>(std::max(covered, 0.0) / ratio));
        }
    }
    return spans;
}

}  // namespace

PictureFormat DetectPictureFormat(std::span<const std::uint8_t> bytes)
{
    constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin()))
        return PictureFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0 &&
        (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a')
        return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

Picture DecodePicture(std::span<const std::uint8_t> bytes)
{
    return Decode(bytes, std::nullopt);
}

Picture DecodePictureScaled(std::span<const std::uint8_t> bytes, int frameWidth, int frameHeight)
{
    return Decode(bytes, std::pair{frameWidth, frameHeight});
}

std::vector<std::uint8_t> ScalePixels(std::span<const std::uint8_t> pixels, int width, int height,
                                      int newWidth, int newHeight)
{
    if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    if (width == newWidth && height == newHeight)
        return {pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(width) * height * 4};

    const std::vector<AxisSpan> columns = AxisSpans(width, newWidth);
    const std::vector<AxisSpan> rows = AxisSpans(height, newHeight);

    // Horizontal pass into premultiplied floats, newWidth x height.
    const auto sourceRow = static_cast<std::size_t>(width) * 4;
    const auto targetWidth = static_cast<std::size_t>(newWidth);
    std::vector<float> across(targetWidth * static_cast<std::size_t>(height) * 4, 0.0f);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * sourceRow;
        float* target = across.data() + static_cast<std::size_t>(y) * targetWidth * 4;
        for (int x = 0; x < newWidth; ++x) {
            const AxisSpan& span = columns[static_cast<std::size_t>(x)];
            float b = 0, g = 0, r = 0, a = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint8_t* p = source + (static_cast<std::size_t>(span.first) + k) * 4;
                const float alpha = p[3] * span.weights[k];
                b += p[0] * alpha;
                g += p[1] * alpha;
                r += p[2] * alpha;
                a += alpha;
            }
            float* out = target + static_cast<std::size_t>(x) * 4;
            out[0] = b;
            out[1] = g;
            out[2] = r;
            out[3] = a;
        }
    }

    // Vertical pass, then back to straight alpha.
    std::vector<std::uint8_t> result(targetWidth * static_cast<std::size_t>(newHeight) * 4, 0);
    for (int y = 0; y < newHeight; ++y) {
        const AxisSpan& span = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < newWidth; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::size_t row = static_cast<std::size_t>(span.first) + k;
                const float* p = across.data() + (row * targetWidth + static_cast<std::size_t>(x)) * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * span.weights[k];
            }
            std::uint8_t* out =
                result.data() + (static_cast<std::size_t>(y) * targetWidth + static_cast<std::size_t>(x)) * 4;
            if (sum[3] <= 0.0f)
                continue;  // fully transparent stays (0, 0, 0, 0)
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L));
            out[3] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[3]), 0L, 255L));
        }
    }
    return result;
}

}  // namespace runtime
