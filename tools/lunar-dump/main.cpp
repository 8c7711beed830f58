// lunar-dump: prints lunar calendar data as tab-separated text on standard output.
//
//   lunar-dump          one line for every Gregorian day 1901-02-19 .. 2048-12-31:
//                       YYYY-MM-DD <TAB> lunar year <TAB> lunar month <TAB> lunar day <TAB> leap
//                       (leap 0 or 1), from GregorianToLunar.
//   lunar-dump --terms  one line for every entry of the solar-term table, 1880 term 1 first:
//                       year <TAB> term 1..24 <TAB> MM-DD HH:MM:SS (UTC+8), from SolarTermTable.
//
// Each mode is one function writing to a stream; add a mode by adding a row to kModes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "lunar/lunar_date.h"
#include "lunar/solar_terms.h"

namespace {

int DumpDays(std::FILE* out)
{
    std::uint16_t year = 1901;
    std::uint16_t month = 2;
    std::uint16_t day = 19;
    for (;;) {
        std::uint16_t lunarYear = 0;
        std::uint16_t lunarMonth = 0;
        std::uint16_t lunarDay = 0;
        std::uint8_t leap = 0;
        if (!lunar::GregorianToLunar(year, month, day, lunarYear, lunarMonth, lunarDay, leap)) {
            std::fprintf(stderr, "lunar-dump: %04u-%02u-%02u has no lunar date\n", year, month, day);
            return 1;
        }
        std::fprintf(out, "%04u-%02u-%02u\t%u\t%u\t%u\t%u\n", year, month, day, lunarYear, lunarMonth,
                     lunarDay, leap);
        if (lunar::CompareDates(year, month, day, 2048, 12, 31) >= 0) {
            break;
        }
        lunar::StepOneDay(year, month, day, lunar::StepDirection::Forward);
    }
    return std::fflush(out) == 0 ? 0 : 1;
}

int DumpTerms(std::FILE* out)
{
    for (std::size_t index = 0; index < lunar::SolarTermTable.size(); ++index) {
        const lunar::SolarTermEntry& entry = lunar::SolarTermTable[index];
        const auto year =
            static_cast<unsigned>(lunar::kFirstSolarTermYear + index / lunar::kSolarTermsPerYear);
        const auto term = static_cast<unsigned>(index % lunar::kSolarTermsPerYear + 1);
        std::fprintf(out, "%u\t%u\t%02u-%02u %02u:%02u:%02u\n", year, term, entry.month, entry.day,
                     entry.hour, entry.minute, entry.second);
    }
    return std::fflush(out) == 0 ? 0 : 1;
}

struct Mode {
    std::string_view option;  // empty: the mode run without arguments
    std::string_view help;
    int (*run)(std::FILE* out);
};

constexpr std::array kModes = {
    Mode{"", "the lunar date of every Gregorian day 1901-02-19..2048-12-31", DumpDays},
    Mode{"--terms", "every solar term 1880..2079: year, term, MM-DD HH:MM:SS (UTC+8)", DumpTerms},
};

int Usage()
{
    std::fputs("usage: lunar-dump [option]\n", stderr);
    for (const Mode& mode : kModes) {
        const std::string_view option = mode.option.empty() ? "(none)" : mode.option;
        std::fprintf(stderr, "  %-10.*s %.*s\n", static_cast<int>(option.size()), option.data(),
                     static_cast<int>(mode.help.size()), mode.help.data());
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        return Usage();
    }
    const std::string_view option = argc == 2 ? argv[1] : "";
    for (const Mode& mode : kModes) {
        if (mode.option == option) {
            return mode.run(stdout);
        }
    }
    return Usage();
}
