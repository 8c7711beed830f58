#pragma once

// Gregorian day arithmetic and the conversion between Gregorian dates and dates of the Chinese
// lunisolar calendar for the lunar years 1901..2049. Everything here is a pure function of its
// arguments and the constant tables in lunar/lunar_tables.h: no state, no allocation, no GUI.
//
// Day offsets count from Gregorian 1901-01-01 (offset 0); lunar 1901-01-01 is Gregorian
// 1901-02-19, offset 49. Gregorian days are not validated against their month anywhere: a day past
// the month's end counts on into the next month (2001-02-30 is 2001-03-02).

#include <cstdint>

namespace lunar {

// A lunar or a Gregorian date. No operation enforces validity. `leap` is 1 when the date lies in
// the leap month that follows month `month` of its lunar year, else 0 (always 0 for a Gregorian
// date). A cleared date is all zeros.
struct LunarDate {
    std::uint16_t year = 0;
    std::uint16_t month = 0;  // 1..12; 0 only when cleared
    std::uint16_t day = 0;    // 1..31 (Gregorian) or 1..30 (lunar); 0 only when cleared
    std::uint8_t leap = 0;

    // Sets every field to 0 and returns the date itself.
    LunarDate& Clear();
    // Stores the four values as given, unchecked.
    void Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint8_t leap);
    // Copies the four fields of `other` through Set.
    void Assign(LunarDate other);
    // True when CompareDates of the two (year, month, day) triples is 0 and the leap flags match.
    bool Equals(LunarDate other) const;
};

// 1 when (y1, m1, d1) is later than (y2, m2, d2), -1 when earlier, 0 when equal. Compares year,
// then month, then day as unsigned numbers; a cleared date is earlier than every real date.
int CompareDates(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1, std::uint16_t y2, std::uint16_t m2,
                 std::uint16_t d2);

// Days from the second Gregorian date to the first, positive when the first is later.
std::int32_t DaysBetween(std::uint16_t y1, std::uint16_t m1, std::uint16_t d1, std::uint16_t y2,
                         std::uint16_t m2, std::uint16_t d2);

enum class StepDirection : std::uint8_t { Back, Forward };

// Moves a Gregorian date one day in `direction`, across month and year ends.
void StepOneDay(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, StepDirection direction);

// Moves a Gregorian date n days forward (n > 0) or -n days back (n < 0); n = 0 leaves it alone.
void StepDays(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::int32_t n);

// Days of a Gregorian month, 28..31; 0 for a month outside 1..12.
std::uint16_t GregorianMonthLength(std::uint16_t year, std::uint16_t month);

// ISO weekday of a Gregorian date: 1 = Monday .. 7 = Sunday (0 for a month outside 1..12).
std::uint16_t WeekdayOf(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// The leap month 1..12 of a lunar year, 0 when it has none, -1 for a year outside 1901..2049.
std::int16_t LeapMonthOf(std::uint16_t lunarYear);

// Low 16 bits: the days (29 or 30) of lunar month `month`. High 16 bits: the days of the leap
// month that follows it when `month` is the year's leap month, else 0. The whole result is 0 for a
// year outside 1901..2049 or a month outside 1..12.
std::uint32_t LunarMonthLength(std::uint16_t lunarYear, std::uint16_t month);

// Days of the regular month (leap 0) or of the leap month after it (leap set; 0 when `month` is
// not the year's leap month). 0 outside the tables.
std::uint16_t LunarDaysOfMonth(std::uint16_t lunarYear, std::uint16_t month, std::uint8_t leap);

// Days of a lunar year, 353..385; 0 for a year outside 1901..2049.
std::uint16_t LunarYearLength(std::uint16_t lunarYear);

// Writes the lunar date of a day offset from Gregorian 1901-01-01 and returns its leap flag.
// The offset must lie in 49..54443 (lunar 1901-01-01 .. lunar 2049-12-29); outside that span the
// result is not a real date, but the tables are never read out of range.
std::uint8_t OffsetToLunar(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day,
                           std::int32_t offset);

// Converts a Gregorian date in 1901-02-19 .. 2048-12-31 to its lunar date. Returns false and
// writes nothing for a month outside 1..12, a year above 2048, a date before 1901-02-19, or a day
// number so large that the day reached lies past lunar 2049-12-29.
bool GregorianToLunar(std::uint16_t gy, std::uint16_t gm, std::uint16_t gd, std::uint16_t& ly,
                      std::uint16_t& lm, std::uint16_t& ld, std::uint8_t& leap);

// Converts a lunar date to its Gregorian date: the day GregorianToLunar converts to it, as found
// by a search over Gregorian days that starts from the Gregorian date with the same numbers and
// tests each guess with GregorianToLunar. The usable span is lunar 1901-02-19 .. lunar
// 2048-11-27. A leap flag given for a month that is not the year's leap month is cleared; a flag
// above 1 on the leap month matches neither month. On false the outputs are not a conversion:
// untouched for a year outside 1901..2049 or a month outside 1..12; otherwise they hold the
// search's last Gregorian guess (one that GregorianToLunar refused, or where 100 attempts ran out
// because the month has no such day). A date of the span is answered from the month starts,
// without the search.
bool LunarToGregorian(std::uint16_t ly, std::uint16_t lm, std::uint16_t ld, std::uint8_t leap,
                      std::uint16_t& gy, std::uint16_t& gm, std::uint16_t& gd);

}  // namespace lunar
