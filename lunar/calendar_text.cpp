#include "lunar/calendar_text.h"

#include <array>

#include "lunar/lunar_date.h"
#include "lunar/lunar_names.h"
#include "lunar/solar_terms.h"

namespace lunar {
namespace {

// The character of a two-byte-per-character table, 1-based; empty outside 1..count.
std::string_view CharacterOf(std::string_view characters, int number) {
    const int count = static_cast<int>(characters.size() / 2);
    if (number < 1 || number > count) {
        return {};
    }
    return characters.substr(static_cast<std::size_t>(number - 1) * 2, 2);
}

// Replaces every occurrence of `code`, left to right; the inserted text is not searched again.
void ReplaceAll(std::string& text, std::string_view code, std::string_view replacement) {
    for (std::size_t position = text.find(code); position != std::string::npos;
         position = text.find(code, position + replacement.size())) {
        text.replace(position, code.size(), replacement);
    }
}

// The number 1..24 of the latest term of the moment's own year begun by that moment, or 0 when
// the moment lies before that year's 小寒 and so after the previous year's 冬至.
int LatestBegunTerm(const platform::DateTimeParts& moment) {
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

StemBranch SplitCycleIndex(int index) {
    return {(index - 1) % 10 + 1, (index - 1) % 12 + 1};
}

std::string CycleText(int stem, int branch) {
    std::string text(CharacterOf(StemNames, stem));
    text += CharacterOf(BranchNames, branch);
    return text;
}

std::string CycleIndexText(int index) {
    const StemBranch parts = SplitCycleIndex(index);
    return CycleText(parts.stem, parts.branch);
}

std::string ZodiacName(int branch) {
    if (branch < 1 || branch > 12) {
        return {};
    }
    return std::string(ZodiacNames[static_cast<std::size_t>(branch)]);
}

int CyclePillars(platform::DATE dateTime) {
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

void FormatCalendarText(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                        std::string_view format, std::string& result) {
    result.clear();
    // At 23:59:59 a term that falls on the day has always begun, so on the day of 立春 the new
    // cycle year holds all day.
    const std::optional<platform::DATE> endOfDay = platform::MakeDate(year, month, day, 23, 59, 59);
    if (!endOfDay) {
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

    result.assign(format);
    ReplaceAll(result, "%Y", yearText);
    ReplaceAll(result, "%S", zodiacText);
    ReplaceAll(result, "%M", monthText);
    ReplaceAll(result, "%D", dayText);
    ReplaceAll(result, "%y", std::to_string(year));
    ReplaceAll(result, "%m", std::to_string(month));
    ReplaceAll(result, "%d", std::to_string(day));
}

}  // namespace lunar
