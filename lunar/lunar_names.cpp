#include "lunar/lunar_names.h"

#include <array>
#include <cstring>
#include <string_view>

namespace lunar {
namespace {

constexpr std::string_view kLeapPrefix = "\xc8\xf2";             // 闰
constexpr std::string_view kMonthSuffix = "\xd4\xc2";            // 月
constexpr std::string_view kEleventhMonth = "\xb6\xac\xd4\xc2";  // 冬月
constexpr std::string_view kTwelfthMonth = "\xc0\xb0\xd4\xc2";   // 腊月

// The numerals of months 1..10, two GBK bytes each.
constexpr std::string_view kMonthNumerals =
    "\xd5\xfd\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9\xc6\xdf\xb0\xcb\xbe\xc5\xca\xae";  // 正二三四五六七八九十
static_assert(kMonthNumerals.size() == 10 * 2);

// The digits of days, 一 for 1 .. 十 for 10, two GBK bytes each.
constexpr std::string_view kDayDigits =
    "\xd2\xbb\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9\xc6\xdf\xb0\xcb\xbe\xc5\xca\xae";  // 一二三四五六七八九十
static_assert(kDayDigits.size() == 10 * 2);

// The prefix of days 1..10, 11..19 and 21..29, indexed by (day - 1) / 10.
constexpr std::array<std::string_view, 3> kDayPrefixes = {
    "\xb3\xf5",  // 初
    "\xca\xae",  // 十
    "\xd8\xa5",  // 廿
};
static_assert(kDayPrefixes.size() == 3);

// The character of a two-byte-per-character table, 0-based.
constexpr std::string_view CharacterAt(std::string_view characters, std::size_t index)
{
    return characters.substr(index * 2, 2);
}

// Writes the parts one after the other from the start of `out` and ends them with the NUL.
void WriteName(char* out, std::string_view first, std::string_view second = {}, std::string_view third = {})
{
    char* end = out;
    for (const std::string_view part : {first, second, third}) {
        // An empty part may have no data pointer at all, which memcpy must never be given.
        if (!part.empty()) {
            std::memcpy(end, part.data(), part.size());
            end += part.size();
        }
    }
    *end = '\0';
}

}  // namespace

void LunarMonthName(std::uint16_t month, std::uint8_t leap, char* out)
{
    if (month == 0) {
        WriteName(out, {});
        return;
    }
    const std::string_view prefix = leap != 0 ? kLeapPrefix : std::string_view{};
    if (month <= 10) {
        WriteName(out, prefix, CharacterAt(kMonthNumerals, month - 1u), kMonthSuffix);
    } else if (month == 11) {
        WriteName(out, prefix, kEleventhMonth);
    } else {
        WriteName(out, prefix, kTwelfthMonth);
    }
}

void LunarDayName(std::uint16_t day, char* out)
{
    if (day < 1 || day > 30) {
        WriteName(out, {});
    } else if (day == 20 || day == 30) {
        // 二十 and 三十: the tens digit before 十.
        WriteName(out, CharacterAt(kDayDigits, day / 10u - 1u), CharacterAt(kDayDigits, 9));
    } else {
        WriteName(out, kDayPrefixes[(day - 1u) / 10u], CharacterAt(kDayDigits, (day - 1u) % 10u));
    }
}

}  // namespace lunar
