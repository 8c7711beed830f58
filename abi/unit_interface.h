// What a hosted unit type offers the runtime: its unit interface (request number -> operation),
// the operations of the requests, and the 8-byte value cell of property reads and writes.
// Layout rule: abi/values.h.
#pragma once

#include <cstdint>

#include "abi/values.h"
#include "platform/global_memory.h"
#include "platform/ole_date.h"

class wxWindow;

namespace rtabi {

// The value cell of requests 4 and 6. Which member holds the value follows the property record's
// type: words.low for PropInt, PropPickList and PropBool (0 or 1); date (all 8 bytes) for
// PropDateTime; text for PropText, a NUL-terminated GBK text (pointer-sized: the low word on a
// 32-bit build, all 8 bytes on a 64-bit one); data for byte data ({int32 1, int32 length, bytes}).
// The runtime zeroes `bits` before a read.
union PropertyValueCell {
    struct Words {
        std::uint32_t low;
        std::uint32_t high;
    } words;
    platform::DATE date;
    const char* text;
    const void* data;
    std::uint64_t bits;
};
static_assert(sizeof(PropertyValueCell) == 8);

// Style bits of creation argument 3, as the unit record's flags give them.
inline constexpr std::uint32_t kUnitStyleTabStop = 0x00010000;
inline constexpr std::uint32_t kUnitStyleDisabled = 0x08000000;

// Request numbers of the unit interface. The runtime asks for 1, 4, 5 and 6.
inline constexpr std::int32_t kRequestCreateUnit = 1;
inline constexpr std::int32_t kRequestTwoValues = 2;   // offered by some types; never asked for
inline constexpr std::int32_t kRequestFourValues = 3;  // offered by some types; never asked for
inline constexpr std::int32_t kRequestWriteProperty = 4;
inline constexpr std::int32_t kRequestStoredData = 5;
inline constexpr std::int32_t kRequestReadProperty = 6;

// The operation a request returns, to be cast to the request's own type below; nullptr when the
// type does not offer the request.
using UnitOperation = void (*)();
using UnitInterface = UnitOperation (*)(std::int32_t request);

// Request 1: create a unit of a window template. Returns the unit object, which is also the
// unit's window, or nullptr. The unit object is handed back to requests 4, 5 and 6.
//  (1) stored-data bytes, (2) their length, (3) style bits, (4) the parent window object itself
//  (pointer-sized; the runtime's small integer window handles are only for its commands),
//  (5) control id, (6) 0, (7) left, (8) top, (9) width, (10) height in pixels of the parent's
//  client area, (11) WindowId, (12) UnitId, (13) 0, (14) 0.
using CreateUnitOperation = wxWindow* (*)(const std::uint8_t* data, std::int32_t length, std::uint32_t style,
                                          wxWindow* parent, std::int32_t controlId, std::int32_t reserved6,
                                          std::int32_t left, std::int32_t top, std::int32_t width,
                                          std::int32_t height, WindowId windowId, UnitId unitId,
                                          std::int32_t reserved13, std::int32_t reserved14);

// Request 2: two 32-bit values -> a 32-bit result.
using UnitRequest2Operation = std::int32_t (*)(std::int32_t, std::int32_t);
// Request 3: four 32-bit values -> a 32-bit result.
using UnitRequest3Operation = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t);

// Request 4: write the unit's own property `index` (PropertyIndex - 8) from the cell. outValue may
// be nullptr (the runtime passes nullptr). A result of 1 asks the runtime to re-create the unit
// (stored data through request 5, then request 1).
using WritePropertyOperation = std::int32_t (*)(wxWindow* unit, std::int32_t index, PropertyValueCell* cell,
                                                std::int32_t* outValue);

// Request 5: the unit's stored data in a new global memory block that the runtime then owns and
// frees, or nullptr.
using StoredDataOperation = platform::GlobalMemoryHandle (*)(wxWindow* unit);

// Request 6: read the unit's own property `index` (PropertyIndex - 8) into the zeroed cell. A text
// put into the cell stays the unit's; the runtime copies it at once.
using ReadPropertyOperation = std::int32_t (*)(wxWindow* unit, std::int32_t index, PropertyValueCell* cell);

}  // namespace rtabi
