// What a lunar month-calendar unit keeps between its creations (its date, grid mode, format text
// and selector-bar flag), read from and written to the unit's stored-data record, plus the result
// texts of its text properties, which are not stored.
//
// The record, little-endian, no header:
//   offset 0   int32   version (always written as 2)
//   offset 4   double  date (OLE automation date)
//   offset 12  int32   mode (1 Gregorian month grid, anything else lunar)
//   offset 16  int32   n, the byte length of the GBK format text
//   offset 20  n bytes the format text, no terminator (absent when n <= 0)
//   then       int32   selector flag, present from version 2 on
// A record written here is 24 + n bytes long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lunar/unit/unit_archive.h"
#include "platform/global_memory.h"
#include "platform/ole_date.h"

namespace lunar {

// The stored data that every support library's unit type shares the shape of.
class UnitDataBase {
public:
    virtual ~UnitDataBase() = default;

    virtual void SetDefaults() {}
    // Loading runs SetDefaults; 1 is done.
    virtual int Serialize(UnitArchive& archive);
};

class CalendarUnitData : public UnitDataBase {
public:
    void SetDefaults() override;
    // 1 done, 0 failed. Every exception of either direction ends here as 0; fields read before
    // a failure keep what was read.
    int Serialize(UnitArchive& archive) override;

    // Loads the record at data; the defaults are set first, always. No bytes (a null pointer or
    // a length below 1) is a successful load of the defaults. The bytes stay the caller's.
    int LoadFromMemory(const std::byte* data, int length);

    // A new moveable, unlocked block of exactly the record's length holding the record, which
    // the caller owns from then on; nullptr on failure. The length goes through `length` when
    // it is given (0 on failure).
    platform::GlobalMemoryHandle SaveToGlobalMemory(unsigned* length = nullptr);

    std::int32_t m_readVersion = 0;      // version word of the last load; not written
    std::int32_t m_version = 2;          // the version this object writes
    platform::DATE m_date = 0;           // the unit's date and time
    std::int32_t m_mode = 0;             // 1 Gregorian month grid, other values lunar
    std::string m_formatText;            // GBK; empty stands for the default calendar format
    std::string m_cycleYearText;         // result text of the cycle-year property
    std::string m_monthNameText;         // result text of the lunar month-name property
    std::string m_dayNameText;           // result text of the lunar day-name property
    std::string m_zodiacText;            // result text of the zodiac property
    std::string m_termNameText;          // result text of the solar-term-name property
    std::int32_t m_showSelectorBar = 1;  // non-zero: the host dialog shows its selector bar
};

}  // namespace lunar
