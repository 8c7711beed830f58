// A font as window templates and drawing code describe it: the fields of a 60-byte font record,
// as plain data. A template stores it as byte data (the runtime's font record block); the
// calendar's drawing object keeps one beside each font it makes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr std::size_t kFontFaceSize = 32;  // bytes of the face name, its NUL included

struct FontRecord {
    std::int32_t height = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;  // 100..900; 400 normal, 700 bold; 0 counts as normal
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;  // 134: GB 2312 / GBK
    std::uint8_t outPrecision = 3;
    std::uint8_t clipPrecision = 2;
    std::uint8_t quality = 1;          // 3: edges not smoothed; 4: smoothed; others: the toolkit's choice
    std::uint8_t pitchAndFamily = 34;  // pitch in bits 0..1, family in bits 4..7
    std::array<char, kFontFaceSize> faceName{};  // GBK, NUL-terminated

    // Sets the face name, cut to the 31 bytes the record holds.
    constexpr FontRecord& Face(std::string_view gbk)
    {
        faceName = {};
        for (std::size_t i = 0; i < gbk.size() && i + 1 < faceName.size(); ++i) {
            faceName[i] = gbk[i];
        }
        return *this;
    }
    // The face name up to its NUL.
    std::string_view FaceText() const
    {
        std::size_t length = 0;
        while (length < faceName.size() && faceName[length] != '\0') {
            ++length;
        }
        return {faceName.data(), length};
    }
};

}  // namespace platform
