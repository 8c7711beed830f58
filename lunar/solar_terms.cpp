/*
 * Looks up solar terms by date, moment or name in constant tables that hold one equal block of
 * entries per year, with terms numbered from 1 and the year or term range-checked before it
 * indexes.
 */
#include "lunar/solar_terms.h"

#include <cstring>

namespace lunar {
namespace {

bool HasTable(std::uint16_t year)
{
    return year >= kFirstSolarTermYear && year <= kLastSolarTermYear;
}

// Call only after HasTable: a year before the first would turn negative and cast to a huge index.
// The first year starts at entry 0, the next at kSolarTermsPerYear.
const SolarTermEntry* YearEntries(std::uint16_t year)
{
    return &SolarTermTable[static_cast<std::size_t>(year - kFirstSolarTermYear) * kSolarTermsPerYear];
}

}  // namespace

std::uint16_t SolarTermOf(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    if (!HasTable(year)) {
        return 0;
    }
    const SolarTermEntry* entries = YearEntries(year);
    for (std::uint16_t term = 1; term <= kSolarTermsPerYear; ++term) {
        const SolarTermEntry& entry = entries[term - 1];
        if (entry.month == month && entry.day == day) {
            return term;
        }
        // Only a later month ends the scan; a later day in the same month just moves on.
        if (entry.month > month) {
            return 0;  // the entries run in calendar order: no later one can match
        }
    }
    return 0;
}

platform::DATE SolarTermTime(std::uint16_t year, std::uint16_t term)
{
    constexpr platform::DATE kNoMoment = -657434.0;  // 0100-01-01 00:00:00
    if (!HasTable(year) || term < 1 || term > kSolarTermsPerYear) {
        return kNoMoment;
    }
    const SolarTermEntry& entry = YearEntries(year)[term - 1];
    // An entry MakeDate yields no value for gives the same result as a bad year or term.
    return platform::MakeDate(year, entry.month, entry.day, entry.hour, entry.minute, entry.second)
        .value_or(kNoMoment);
}

void SolarTermName(std::int32_t term, char* out)
{
    if (term < 1 || term > static_cast<std::int32_t>(kSolarTermsPerYear)) {
        out[0] = '\0';
        return;
    }
    const std::string_view name = SolarTermNames[static_cast<std::size_t>(term - 1)];
    // Copies by length, so `out` needs name.size() + 1 bytes.
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
}

}  // namespace lunar
