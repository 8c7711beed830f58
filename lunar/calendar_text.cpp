#include "lunar/calendar_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "lunar/lunar_date.h"
#include "lunar/lunar_names.h"
#include "lunar/solar_terms.h"

namespace lunar {
namespace {

// The character of a two-byte-per-character table, 1-based; empty outside 1..count.
std::string_view CharacterOf(std::string_view characters, int number)
{
    const int count = static_cast<int>(characters.size() / 2);
    if (number < 1 || number > count) {
        return {};
    }
    return characters.substr(static_cast<std::size_t>(number - 1) * 2, 2);
}

// The letters of the format codes in the order in which they are replaced: "%Y" first.
constexpr std::string_view kCodeLetters = "YSMDymd";

// The format with its codes replaced as the replacement of every occurrence of each code in turn,
// in the order of kCodeLetters, would leave it, in one pass over the format. Those steps meet only
// through empty replacements: taking a code out joins the '%' before it to the byte after it, and
// the pair counts as a code for the steps that come later, not for the step that made it (its
// search goes on behind the code it took out). The replacements themselves hold no '%' and begin
// with no code letter (GBK characters and digits), so they join nothing.
std::string ExpandCodes(std::string_view format,
                        const std::array<std::string_view, kCodeLetters.size()>& replacements)
{
    // A '%' of the format at the end of the text built so far, followed in the format only by
    // codes already taken out; `since` is the last step before which it met what follows it (-1:
    // it always has).
    struct OpenPercent {
        std::size_t at;
        int since;
    };
    std::vector<OpenPercent> open;  // each right behind the one before, the last at the end
    std::string text;
    text.reserve(format.size());
    for (const char byte : format) {
        const std::size_t code = kCodeLetters.find(byte);
        if (!open.empty() && code != std::string_view::npos && static_cast<int>(code) > open.back().since) {
            // The step of this code finds it: the '%' and the letter give way to the replacement.
            text.resize(open.back().at);
            open.pop_back();
            const std::string_view replacement = replacements[code];
            if (!replacement.empty()) {
                text += replacement;
                open.clear();
            } else if (!open.empty()) {
                open.back().since = std::max(open.back().since, static_cast<int>(code));
            }
            continue;
        }
        if (byte == '%') {
            open.push_back({text.size(), -1});
        } else {
            open.clear();
        }
        text += byte;
    }
    return text;
}

// The number 1..24 of the latest term of the moment's own year begun by that moment, or 0 when
// the moment lies before that year's 小寒 and so after the previous year's 冬至.
int LatestBegunTerm(const platform::DateTimeParts& moment)
{
    auto year = static_cast<std::uint16_t>(moment.year);
    auto month = static_cast<std::uint16_t>(moment.month);
    auto day = static_cast<std::uint16_t>(moment.day);
    const int term = SolarTermOf(year, month, day);
    if (term != 0) {
        // A term on that very day has begun once its moment is reached, to the second.
        const std::optional<platform::DateTimeParts> start =
            platform::SplitDate(SolarTermTime(year, static_cast<std::uint16_t>(term)));
        const std::array termTime = {start->hour, start->minute, start->second};
        const std::array time = {moment.hour, moment.minute, moment.second};
        return termTime > time ? term - 1 : term;
    }
    // Back day by day to the last term day; every earlier term has begun in full.
    while (true) {
        StepOneDay(year, month, day, StepDirection::Back);
        if (year != moment.year) {
            return 0;
        }
        if (const int earlier = SolarTermOf(year, month, day); earlier != 0) {
            return earlier;
        }
    }
}

}  // namespace

StemBranch SplitCycleIndex(int index)
{
    return {(index - 1) % 10 + 1, (index - 1) % 12 + 1};
}

std::string CycleText(int stem, int branch)
{
    std::string text(CharacterOf(StemNames, stem));
    text += CharacterOf(BranchNames, branch);
    return text;
}

std::string CycleIndexText(int index)
{
    const StemBranch parts = SplitCycleIndex(index);
    return CycleText(parts.stem, parts.branch);
}

std::string ZodiacName(int branch)
{
    if (branch < 1 || branch > 12) {
        return {};
    }
    return std::string(ZodiacNames[static_cast<std::size_t>(branch)]);
}

int CyclePillars(platform::DATE dateTime)
{
    const std::optional<platform::DateTimeParts> moment = platform::SplitDate(dateTime);
    if (!moment || moment->year >= 2049 ||
        CompareDates(static_cast<std::uint16_t>(moment->year), static_cast<std::uint16_t>(moment->month),
                     static_cast<std::uint16_t>(moment->day), 1901, 2, 19) < 0) {
        return 0;
    }
    // 1901 is 辛丑, index 38.
    int index = (moment->year - 1901) % 60 + 38;  // [38, 97]
    if (index > 60) {
        index -= 60;
    }
    // Before 立春 (term 3) the date-time still belongs to the previous cycle year.
    if (LatestBegunTerm(*moment) <= 2) {
        index = index == 1 ? 60 : index - 1;
    }
    return index;
}

void FormatCalendarText(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::string_view format,
                        std::string& result)
{
    // At 23:59:59 a term that falls on the day has always begun, so on the day of 立春 the new
    // cycle year holds all day.
    const std::optional<platform::DATE> endOfDay = platform::MakeDate(year, month, day, 23, 59, 59);
    if (!endOfDay) {
        result.clear();
        return;
    }
    const int index = CyclePillars(*endOfDay);
    const std::string yearText = CycleIndexText(index);
    const std::string zodiacText = ZodiacName(SplitCycleIndex(index).branch);

    // Outside the conversion span the month and day names stay empty, like the cycle year.
    char monthText[kLunarNameBufferSize] = "";
    char dayText[kLunarNameBufferSize] = "";
    std::uint16_t lunarYear = 0;
    std::uint16_t lunarMonth = 0;
    std::uint16_t lunarDay = 0;
    std::uint8_t leap = 0;
    if (GregorianToLunar(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) {
        LunarMonthName(lunarMonth, leap, monthText);
        LunarDayName(lunarDay, dayText);
    }
    const std::string yearNumber = std::to_string(year);
    const std::string monthNumber = std::to_string(month);
    const std::string dayNumber = std::to_string(day);

    // Built apart and moved in at the end: the format may be the result's own text.
    result =
        ExpandCodes(format, {yearText, zodiacText, monthText, dayText, yearNumber, monthNumber, dayNumber});
}

}  // namespace lunar
