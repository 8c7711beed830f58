// The calendar component as a support library of the runtime: its library record, which offers
// one unit type (the lunar month calendar, entry 11 of its data types), and that type's unit
// interface. The program's library list names the component fourth, so the type's id is
// (4 << 16) | 11 = 0x0004000b.
#pragma once

#include <array>
#include <cstdint>

#include "abi/library_record.h"
#include "abi/unit_interface.h"

namespace lunar {

inline constexpr std::uint32_t kLunarLibraryNumber = 4;
inline constexpr std::uint32_t kMonthCalendarTypeNumber = 11;
inline constexpr rtabi::UnitTypeId kMonthCalendarUnitType =
    rtabi::MakeUnitTypeId(kLunarLibraryNumber, kMonthCalendarTypeNumber);
static_assert(kMonthCalendarUnitType == 0x0004000b);

// The month-calendar type's 30 property records: 0..7 the properties every unit has, 8..29 the
// unit's own properties 0..21 (PropertyIndex - 8). Only type and state are set.
inline constexpr int kMonthCalendarPropertyCount = 30;
extern const std::array<rtabi::PropertyRecord, kMonthCalendarPropertyCount> MonthCalendarPropertyRecords;

// Entries 1..10 are empty; entry 11 (index 10) is the month calendar.
extern const std::array<rtabi::DataTypeRecord, 11> LunarDataTypes;

// The record the runtime registers the component from.
const rtabi::LibraryInfoRecord& LunarLibraryInfo();

// Request number -> the operation of the month-calendar type, or nullptr for a request it does
// not offer: 1 create, 2 and 3 fixed results, 4 write a property, 5 the stored data, 6 read a
// property.
rtabi::UnitOperation MonthCalendarUnitInterface(std::int32_t request);

}  // namespace lunar
