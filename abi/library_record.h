// The records through which a support library describes itself to the runtime: the library
// record, its data types (unit types) and their property records.
// Layout rule: abi/values.h. The offsets beside the fields are those of a 32-bit build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abi/notify.h"
#include "abi/unit_interface.h"
#include "abi/values.h"

namespace rtabi {

// The PropertyType of a property record (signed 16-bit).
using PropertyType = std::int16_t;
inline constexpr PropertyType PropPlaceholder = 0;  // no value; reads take nothing
inline constexpr PropertyType PropInt = 1001;       // 32-bit integer
inline constexpr PropertyType PropBool = 1003;      // 0 or 1
inline constexpr PropertyType PropDateTime = 1004;  // a DATE
inline constexpr PropertyType PropText = 1005;      // NUL-terminated GBK text
inline constexpr PropertyType PropPickList = 1006;  // an integer chosen from a list
inline constexpr PropertyType PropCursor = 1011;    // a mouse pointer as byte data

// Bits of a property record's state word; the other bits are the runtime's own.
inline constexpr std::uint16_t kPropertyReadOnly = 0x0004;     // read-only at run time
inline constexpr std::uint16_t kPropertyPlaceholder = 0x0010;  // placeholder without a type

// 20 bytes on a 32-bit build.
struct PropertyRecord {
    const char* name = nullptr;           // 0
    const char* englishName = nullptr;    // 4
    const char* explanation = nullptr;    // 8
    PropertyType type = PropPlaceholder;  // 12
    std::uint16_t state = 0;              // 14
    const char* pickList = nullptr;       // 16
};

// 56 bytes on a 32-bit build. The unit type id of entry n (from 1) of a library numbered L is
// (L << 16) | n.
struct DataTypeRecord {
    const char* name = nullptr;                  // 0
    const char* englishName = nullptr;           // 4
    const char* explanation = nullptr;           // 8
    std::int32_t commandCount = 0;               // 12
    const std::int32_t* commands = nullptr;      // 16
    std::uint32_t state = 0;                     // 20
    std::uint32_t bitmap = 0;                    // 24
    std::int32_t eventCount = 0;                 // 28
    const void* events = nullptr;                // 32
    std::int32_t propertyCount = 0;              // 36
    const PropertyRecord* properties = nullptr;  // 40: records 0..7 are the common properties
    UnitInterface unitInterface = nullptr;       // 44
    std::int32_t elementCount = 0;               // 48
    const void* elements = nullptr;              // 52
};

// The format word that opens every library record.
inline constexpr std::uint32_t kLibraryFormatWord = 0x01312D65;

// A support library's record. The fields at 0, 8..16, 84, 88, 100 and 120 are the contract;
// the others are the runtime's own choice (identifying texts, a command table) and may be left
// zero by a library.
struct LibraryInfoRecord {
    std::uint32_t formatWord = kLibraryFormatWord;  // 0
    const char* guid = nullptr;                     // 4: identifying text
    std::int32_t versionMajor = 0;                  // 8
    std::int32_t versionMinor = 0;                  // 12
    std::int32_t build = 0;                         // 16
    const char* name = nullptr;                     // 20
    const char* explanation = nullptr;              // 24
    std::uint32_t reserved28[14] = {};              // 28..83
    std::int32_t dataTypeCount = 0;                 // 84
    const DataTypeRecord* dataTypes = nullptr;      // 88
    std::uint32_t reserved92[2] = {};               // 92..99
    std::int32_t commandCount = 0;                  // 100
    const LibraryCommand* commands = nullptr;       // 104: commandCount entries, by number from 0
    std::uint32_t reserved108[3] = {};              // 108..119
    LibraryNotifyFunction notify = nullptr;         // 120
};

// The 32-bit offsets, checked where they hold.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PropertyRecord) == 20);
static_assert(offsetof(PropertyRecord, type) == 12);
static_assert(offsetof(PropertyRecord, state) == 14);
static_assert(offsetof(PropertyRecord, pickList) == 16);
static_assert(sizeof(DataTypeRecord) == 56);
static_assert(offsetof(DataTypeRecord, state) == 20);
static_assert(offsetof(DataTypeRecord, propertyCount) == 36);
static_assert(offsetof(DataTypeRecord, unitInterface) == 44);
static_assert(offsetof(DataTypeRecord, elements) == 52);
static_assert(offsetof(LibraryInfoRecord, versionMajor) == 8);
static_assert(offsetof(LibraryInfoRecord, build) == 16);
static_assert(offsetof(LibraryInfoRecord, dataTypeCount) == 84);
static_assert(offsetof(LibraryInfoRecord, dataTypes) == 88);
static_assert(offsetof(LibraryInfoRecord, commandCount) == 100);
static_assert(offsetof(LibraryInfoRecord, notify) == 120);
#endif

}  // namespace rtabi
