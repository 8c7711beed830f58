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

#include "platform/font_record.h"

namespace runtime {

inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kLogFontFaceSize = platform::kFontFaceSize;

// A window template's font record; its defaults are those of a new font in the window designer.
using LogFont = platform::FontRecord;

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

}  // namespace runtime
