#pragma once

// The names of lunar months and days, as GBK texts written into a caller's buffer: each is
// written from the buffer's start and NUL-terminated, and nothing after the terminator is touched.

#include <cstddef>
#include <cstdint>

namespace lunar {

// Room for the longest name with its terminator: three characters (闰冬月) and the NUL.
inline constexpr std::size_t kLunarNameBufferSize = 7;

// Writes the name of lunar month `month` (1..12; any month above 11 reads 腊月), preceded by 闰
// when `leap` is set: 正月 .. 十月, 冬月, 腊月, 闰二月. Month 0, which only a cleared date has,
// writes the empty text whatever the leap flag. `out` holds at least 7 bytes.
void LunarMonthName(std::uint16_t month, std::uint8_t leap, char* out);

// Writes the two-character name of lunar day `day` (1..30): 初一 .. 初十, 十一 .. 十九, 二十,
// 廿一 .. 廿九, 三十. A day outside 1..30 writes the empty text. `out` holds at least 5 bytes.
void LunarDayName(std::uint16_t day, char* out);

}  // namespace lunar
