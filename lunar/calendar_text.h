#pragma once

// The sixty-year cycle of stems and branches, the zodiac animal of a cycle year and the one date
// text of the calendar component. The cycle year changes at the solar term 立春, not at the lunar
// new year. Texts are GBK.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ole_date.h"

namespace lunar {

// The ten heavenly stems, two GBK bytes each: stem n (1..10) is bytes 2n-2 and 2n-1.
inline constexpr std::string_view StemNames =
    "\xbc\xd7\xd2\xd2\xb1\xfb\xb6\xa1\xce\xec"   // 甲乙丙丁戊
    "\xbc\xba\xb8\xfd\xd0\xc1\xc8\xc9\xb9\xef";  // 己庚辛壬癸
static_assert(StemNames.size() == 10 * 2);

// The twelve earthly branches, two GBK bytes each: branch n (1..12) is bytes 2n-2 and 2n-1.
inline constexpr std::string_view BranchNames =
    "\xd7\xd3\xb3\xf3\xd2\xfa\xc3\xae\xb3\xbd\xcb\xc8"   // 子丑寅卯辰巳
    "\xce\xe7\xce\xb4\xc9\xea\xd3\xcf\xd0\xe7\xba\xa5";  // 午未申酉戌亥
static_assert(BranchNames.size() == 12 * 2);

// The zodiac animals by branch number: 0 the empty text, then 1 (子) .. 12 (亥).
inline constexpr std::array<std::string_view, 13> ZodiacNames = {
    "",
    "\xca\xf3",  // 鼠
    "\xc5\xa3",  // 牛
    "\xbb\xa2",  // 虎
    "\xcd\xc3",  // 兔
    "\xc1\xfa",  // 龙
    "\xc9\xdf",  // 蛇
    "\xc2\xed",  // 马
    "\xd1\xf2",  // 羊
    "\xba\xef",  // 猴
    "\xbc\xa6",  // 鸡
    "\xb9\xb7",  // 狗
    "\xd6\xed",  // 猪
};
static_assert(ZodiacNames.size() == 12 + 1);

// The format of the grid's hover text and of a unit that has no format text of its own.
inline constexpr std::string_view DefaultCalendarFormat =
    "%Y\xc4\xea(%S)%M%D %y-%m-%d";  // %Y年(%S)%M%D %y-%m-%d

// Stem 1..10 and branch 1..12 of a sexagenary index 1..60 (1 甲子 .. 60 癸亥). The remainders
// truncate toward zero, so index 0 gives stem 0 and branch 0, which name no character.
struct StemBranch {
    int stem = 0;
    int branch = 0;
    friend bool operator==(const StemBranch&, const StemBranch&) = default;
};
StemBranch SplitCycleIndex(int index);

// The stem's character followed by the branch's; a stem outside 1..10 or a branch outside 1..12
// contributes nothing.
std::string CycleText(int stem, int branch);

// CycleText of the index's stem and branch; index 0 gives the empty text.
std::string CycleIndexText(int index);

// The zodiac animal of a branch 1..12; the empty text for any other number.
std::string ZodiacName(int branch);

// The sexagenary index 1..60 of the cycle year of a date-time (its year pillar), which begins at
// the moment of 立春; 0 for a date-time before 1901-02-19 or in 2049 or later, and for a value
// that holds no date.
int CyclePillars(platform::DATE dateTime);

// Overwrites `result` with `format` after replacing, for the Gregorian date (year, month, day)
// taken at 23:59:59, each code in this order at every occurrence: "%Y" cycle year (甲辰), "%S"
// zodiac animal (龙), "%M" lunar month name (闰二月), "%D" lunar day name (初一), "%y" year, "%m"
// month and "%d" day as plain decimal numbers. Codes are case-sensitive; other "%" sequences
// stay. Outside 1901-02-19 .. 2048-12-31 the four lunar codes become empty texts. An invalid date
// (not a real day of the years 100..9999) leaves `result` empty.
void FormatCalendarText(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::string_view format,
                        std::string& result);

}  // namespace lunar
