/*
 * Rebuilds a LogFont from a flat font record by reading each field at its fixed offset, the
 * reverse of what MakeLogFontBlock writes after its eight header bytes.
 */
#include "runtime/units/log_font.h"

namespace runtime {
namespace {

std::int32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Each byte is widened to unsigned before shifting, so a high top byte cannot overflow a
    // signed int: F4 FF FF FF gives -12.
    return static_cast<std::int32_t>(std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
                                     (std::uint32_t{bytes[at + 2]} << 16) |
                                     (std::uint32_t{bytes[at + 3]} << 24));
}

}  // namespace

std::optional<LogFont> ParseLogFont(std::span<const std::uint8_t> bytes)
{
    // This one check covers every fixed offset read below; bytes past the record are ignored.
    if (bytes.size() < kLogFontSize)
        return std::nullopt;
    LogFont font;
    font.height = Read32(bytes, 0);
    font.width = Read32(bytes, 4);
    font.escapement = Read32(bytes, 8);
    font.orientation = Read32(bytes, 12);
    font.weight = Read32(bytes, 16);
    font.italic = bytes[20];
    font.underline = bytes[21];
    font.strikeOut = bytes[22];
    font.charSet = bytes[23];
    font.outPrecision = bytes[24];
    font.clipPrecision = bytes[25];
    font.quality = bytes[26];
    font.pitchAndFamily = bytes[27];
    for (std::size_t i = 0; i + 1 < kLogFontFaceSize; ++i)
        font.faceName[i] = static_cast<char>(bytes[28 + i]);
    // Ends the name even when the record fills the whole field.
    font.faceName.back() = '\0';
    return font;
}

}  // namespace runtime
