// Font descriptions as window templates store them: 60-byte font records (little-endian
// 32-bit height, width, escapement, orientation and weight; eight bytes of italic, underline,
// strike-out, character set, output precision, clip precision, quality, pitch and family; a
// 32-byte NUL-terminated GBK face name), carried in a property as byte data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class wxFont;

namespace runtime {

inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kLogFontFaceSize = 32;

struct LogFont {
    std::int32_t height = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 100..900; 400 normal, 700 bold; 0 counts as 400
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 3;
    std::uint8_t clipPrecision = 2;
    std::uint8_t quality = 1;
    std::uint8_t pitchAndFamily = 34;  // pitch in bits 0..1, family in bits 4..7
    std::array<char, kLogFontFaceSize> faceName{};  // GBK, NUL-terminated

    constexpr LogFont& Face(std::string_view gbk)
    {
        faceName = {};
        for (std::size_t i = 0; i < gbk.size() && i + 1 < faceName.size(); ++i)
            faceName[i] = gbk[i];
        return *this;
    }
};

// A byte-data block {int32 1, int32 60, the record}, as a window template holds a font value.
struct LogFontBlock {
    alignas(4) std::array<std::uint8_t, 8 + kLogFontSize> bytes{};
    const void* Address() const { return bytes.data(); }
};

constexpr LogFontBlock MakeLogFontBlock(const LogFont& font)
{
    LogFontBlock block;
    std::size_t at = 0;
    const auto put32 = [&](std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            block.bytes[at++] = static_cast<std::uint8_t>(bits >> shift);
    };
    put32(1);
    put32(static_cast<std::int32_t>(kLogFontSize));
    for (const std::int32_t v : {font.height, font.width, font.escapement, font.orientation, font.weight})
        put32(v);
    for (const std::uint8_t v : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                                 font.clipPrecision, font.quality, font.pitchAndFamily})
        block.bytes[at++] = v;
    for (const char c : font.faceName)
        block.bytes[at++] = static_cast<std::uint8_t>(c);
    return block;
}

// The record in `bytes` (the 60 bytes, without the byte-data header); nullopt when shorter.
std::optional<LogFont> ParseLogFont(std::span<const std::uint8_t> bytes);

// The font the record describes: the face converted from GBK (the system's aliases find it), the
// pixel height (a positive cell height is taken as the character height too), weight, italic,
// underline and strike-out. Escapement, orientation, width, character set and the precision and
// quality fields have no effect here.
wxFont FontFromLogFont(const LogFont& font);

}  // namespace runtime
