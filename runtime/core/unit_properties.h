// Reads and writes of unit properties by (WindowId, UnitId, PropertyIndex): 0..7 are kept by the
// runtime for every unit, 8 and up go to the unit as its own property (ToOwnPropertyIndex). Values
// are converted by the property record's type.
#pragma once

#include <cstdint>

#include "abi/library_record.h"
#include "abi/unit_interface.h"
#include "abi/values.h"
#include "runtime/core/property_index.h"

namespace runtime {

// The value of a property. A text comes back as a new text of the runtime's heap that the caller
// frees (none for an empty text); byte data as a new byte-data block, likewise. The element
// selector is -1 for the whole value; no property here has elements, so it is not looked at.
// A window that is not loaded, a unit that does not exist or an index past the type's
// properties is a runtime error.
rtabi::TypedValue ReadUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index,
                                   std::int32_t element);

// Writes a property from the two 32-bit halves of a value (for a text or byte data, the halves
// of its address); the property's own type says how they are taken. Texts and byte data stay the
// caller's: the unit copies them. The same errors as a read.
void WriteUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index, std::int32_t element,
                       std::uint32_t low, std::uint32_t high);
// The same with the halves of `value` (its type word is not looked at).
void WriteUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index, std::int32_t element,
                       const rtabi::TypedValue& value);

// The conversions, by record type, that reads and writes use; a unit type may use them too.
//
// Before a write: a bool is packed as 0 or 1, a negative pick-list value as 0, an absent text as
// the empty text, a DATE as all 8 bytes, a text or byte data as its address; type 0 gives a zero
// cell.
rtabi::PropertyValueCell PackCell(rtabi::PropertyType type, std::uint32_t low, std::uint32_t high);

// After a read (the cell was zeroed before it): an int or pick-list value from the low word, a
// bool true when the low word is 1, a DATE from all 8 bytes, a text copied into a new runtime
// text (none when empty), byte data copied into a new block; type 0 takes nothing (a zero value
// of type 0).
rtabi::TypedValue ValueFromCell(rtabi::PropertyType type, const rtabi::PropertyValueCell& cell);

}  // namespace runtime
