#pragma once

// Constant tables of the lunar date core: the month lengths and leap months of the lunar years
// 1901..2049 and the Gregorian month constants.
//
// Source. The lunar tables hold the Chinese calendar as published for the years 1901..2049: the
// length of every month and the place of every leap month. They are data, not computed here.
//
// Checks. lunar_date.cpp checks at compile time that each year's word uses only the bits of its
// months, that no leap month lies past month 12, and that the 149 years hold the 54,395 days from
// lunar 1901-01-01 (Gregorian 1901-02-19) through lunar 2049-12-29 (Gregorian 2050-01-22); the
// tests check New Year's Days and the months of chosen years. bench/lunar_vs_icu_bench converts
// every day of the span with these tables and with ICU4C's Chinese calendar (ICU 72.1 here),
// which places new moons and solar terms by astronomy in UTC+8. The two agree on every day but
// 417 Gregorian days (327 lunar dates the other way), in eleven months; in each the tables keep
// the published calendar:
//
//   Gregorian days            the tables                     ICU's calendar
//   1914-11-17 .. 1914-12-16  month 10 begins 1914-11-18     1914-11-17
//   1917-03-23 .. 1917-05-20  leap month after month 2       after month 3
//   1922-06-25 .. 1922-08-22  leap month after month 5       after month 6
//   1954-02-03 .. 1954-03-04  New Year 1954-02-03            1954-02-04
//   1955-02-22 .. 1955-03-23  month 2 begins 1955-02-22      1955-02-23
//   1987-07-26 .. 1987-09-22  leap month after month 6       after month 7
//   1999-01-17 .. 1999-02-15  month 12 of 1998: 1999-01-17   1999-01-18
//   2012-08-17 .. 2012-09-15  month 7 begins 2012-08-17      2012-08-18
//   2018-11-07 .. 2018-12-06  month 10 begins 2018-11-08     2018-11-07
//   2027-02-06 .. 2027-03-07  New Year 2027-02-06            2027-02-07
//   2030-02-02 .. 2030-03-03  New Year 2030-02-03            2030-02-02

#include <array>
#include <cstdint>

namespace lunar {

// The lunar years the tables cover.
inline constexpr std::uint16_t kFirstLunarYear = 1901;
inline constexpr std::uint16_t kLastLunarYear = 2049;
inline constexpr std::size_t kLunarYearCount = kLastLunarYear - kFirstLunarYear + 1;

// Day offset (days since Gregorian 1901-01-01) of lunar 1901-01-01, Gregorian 1901-02-19.
inline constexpr std::int32_t kLunarEpochOffset = 49;
// Days from lunar 1901-01-01 through lunar 2049-12-29 (Gregorian 2050-01-22), both included.
inline constexpr std::int32_t kLunarSpanDays = 54395;

// Month lengths of the lunar years 1901..2049, one word per year, indexed by year - 1901. Bit 15
// is month 1, then each month in calendar order takes the next lower bit, a leap month right after
// the regular month of its number; set = 30 days, clear = 29. A year with a leap month uses bits
// 15..3, one without uses bits 15..4; the lower bits are 0.
inline constexpr std::array<std::uint16_t, 149> LunarMonthSizeTable = {
    0x4AE0, 0xA570, 0x5268, 0xD260, 0xD950, 0x6AA8, 0x56A0, 0x9AD0, 0x4AE8,          // 1901..1909
    0x4AE0, 0xA4D8, 0xA4D0, 0xD250, 0xD548, 0xB540, 0xD6A0, 0x96D0, 0x95B0, 0x49B8,  // 1910..1919
    0x4970, 0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA8, 0x2B60, 0x9570, 0x4978, 0x4970,  // 1920..1929
    0x64B0, 0xD4A0, 0xEA50, 0x6D48, 0x5AD0, 0x2B60, 0x9370, 0x92E0, 0xC968, 0xC950,  // 1930..1939
    0xD4A0, 0xDA50, 0xB550, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958, 0xA950, 0xB4A8,  // 1940..1949
    0x6CA0, 0xB550, 0x55A8, 0x4DA0, 0xA5B0, 0x52B8, 0x52B0, 0xA950, 0xE950, 0x6AA0,  // 1950..1959
    0xAD50, 0xAB50, 0x4B60, 0xA570, 0xA570, 0x5260, 0xE930, 0xD950, 0x5AA8, 0x56A0,  // 1960..1969
    0x96D0, 0x4AE8, 0x4AD0, 0xA4D0, 0xD268, 0xD250, 0xD528, 0xB540, 0xB6A0, 0x96D0,  // 1970..1979
    0x95B0, 0x49B0, 0xA4B8, 0xA4B0, 0xB258, 0x6A50, 0x6D40, 0xADA0, 0xAB60, 0x9570,  // 1980..1989
    0x4978, 0x4970, 0x64B0, 0x6A50, 0xEA50, 0x6B28, 0x5AC0, 0xAB60, 0x9368, 0x92E0,  // 1990..1999
    0xC960, 0xD4A8, 0xD4A0, 0xDA50, 0x5AA8, 0x56A0, 0xAAD8, 0x25D0, 0x92D0, 0xC958,  // 2000..2009
    0xA950, 0xB4A0, 0xB550, 0xAD50, 0x55A8, 0x4BA0, 0xA5B0, 0x52B8, 0x52B0, 0xA930,  // 2010..2019
    0x74A8, 0x6AA0, 0xAD50, 0x4DA8, 0x4B60, 0xA570, 0xA4E0, 0xD260, 0xE930, 0xD530,  // 2020..2029
    0x5AA0, 0x6B50, 0x96D0, 0x4AE8, 0x4AD0, 0xA4D0, 0xD258, 0xD250, 0xD520, 0xDAA0,  // 2030..2039
    0xB5A0, 0x56D0, 0x4AD8, 0x49B0, 0xA4B8, 0xA4B0, 0xAA50, 0xB528, 0x6D20, 0xADA0,  // 2040..2049
};
static_assert(LunarMonthSizeTable.size() == kLunarYearCount);

// Leap month of each lunar year 1901..2049 (0 = none), four bits a year, two years a byte: year y
// lies in byte (y - 1901) / 2, in the high nibble when y - 1901 is even (1901, 1903, ...) and in
// the low nibble when it is odd (1902, 1904, ...). The low nibble of the last byte is unused.
inline constexpr std::array<std::uint8_t, 75> LeapMonthTable = {
    0x00, 0x50, 0x04, 0x00, 0x20,  // 1901..1910
    0x60, 0x05, 0x00, 0x20, 0x70,  // 1911..1920
    0x05, 0x00, 0x40, 0x02, 0x06,  // 1921..1930
    0x00, 0x50, 0x03, 0x07, 0x00,  // 1931..1940
    0x60, 0x04, 0x00, 0x20, 0x70,  // 1941..1950
    0x05, 0x00, 0x30, 0x80, 0x06,  // 1951..1960
    0x00, 0x40, 0x03, 0x07, 0x00,  // 1961..1970
    0x50, 0x04, 0x08, 0x00, 0x60,  // 1971..1980
    0x04, 0x0A, 0x00, 0x60, 0x05,  // 1981..1990
    0x00, 0x30, 0x80, 0x05, 0x00,  // 1991..2000
    0x40, 0x02, 0x07, 0x00, 0x50,  // 2001..2010
    0x04, 0x09, 0x00, 0x60, 0x04,  // 2011..2020
    0x00, 0x20, 0x60, 0x05, 0x00,  // 2021..2030
    0x30, 0xB0, 0x06, 0x00, 0x50,  // 2031..2040
    0x02, 0x07, 0x00, 0x50, 0x00,  // 2041..2049
};
static_assert(LeapMonthTable.size() == (kLunarYearCount + 1) / 2);

// Days before Gregorian month m in a common year, m = 1..12 (index m - 1).
inline constexpr std::array<std::uint16_t, 12> kDaysBeforeMonth = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334,
};
static_assert(kDaysBeforeMonth.size() == 12);

// kDaysBeforeMonth modulo 7, the month's share of the weekday sum, m = 1..12 (index m - 1).
inline constexpr std::array<std::uint8_t, 12> WeekdayMonthOffsets = {
    0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5,
};
static_assert(WeekdayMonthOffsets.size() == 12);

// Days of Gregorian month m in a common year, m = 1..12 (index m - 1); February gains a day in a
// leap year.
inline constexpr std::array<std::uint8_t, 12> kGregorianMonthDays = {
    31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
};
static_assert(kGregorianMonthDays.size() == 12);

}  // namespace lunar
