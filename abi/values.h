// The values that pass between the runtime, its support libraries and the program: identifiers,
// typed values and the shape of a runtime command.
//
// Layout rule for every record of abi/: a field that the contract gives as 32 bits stays 32 bits
// (std::int32_t / std::uint32_t) on every build. A field that carries an address (a text or data
// pointer, a function, a record array, the notification callback's p1 and p2, the text pointer of
// a property cell, the byte-data or text pointer inside a TypedValue) is pointer-sized, so on a
// 64-bit build it takes 8 bytes and the offsets of the fields after it move. The offsets written
// beside the records are those of a 32-bit build; they are asserted there. EventNotifyRecord
// carries no address and keeps its 44 bytes and offsets on every build.
#pragma once

#include <cstdint>

// The namespace is rtabi, not abi: the C++ runtime's <cxxabi.h> (pulled in by GoogleTest and
// others) already declares `namespace abi` as an alias.
namespace rtabi {

// Identifiers from the window template. The start window is 0x52010001, the window seen as one of
// its own units is 0x06010000, the units inside it are 0x1601xxxx.
using WindowId = std::uint32_t;
using UnitId = std::uint32_t;

// (library number << 16) | type number, both counted from 1. Library numbers: 1 the runtime's core
// library, 2 its application-interface library, 3 its extended-interface library, 4 the lunar
// calendar component.
using UnitTypeId = std::uint32_t;

constexpr UnitTypeId MakeUnitTypeId(std::uint32_t library, std::uint32_t type)
{
    return (library << 16) | (type & 0xFFFFu);
}
constexpr std::uint32_t LibraryOf(UnitTypeId id)
{
    return id >> 16;
}
constexpr std::uint32_t TypeNumberOf(UnitTypeId id)
{
    return id & 0xFFFFu;
}

// 0 left, 1 top, 2 width, 3 height, 4 tag text, 5 visible, 6 disabled, 7 mouse pointer: common to
// every unit and served by the runtime. From 8 on: the unit type's own properties, which the unit
// type sees as the index minus 8.
inline constexpr std::int32_t kFirstOwnProperty = 8;

// The type word of a TypedValue. Besides the constants below, a UnitTypeId in this field makes
// the value a reference to a unit: low half the WindowId, high half the UnitId.
using ValueType = std::uint32_t;
inline constexpr ValueType kValueByte = 0x80000101;
inline constexpr ValueType kValueShort = 0x80000201;
inline constexpr ValueType kValueInt = 0x80000301;
inline constexpr ValueType kValueInt64 = 0x80000401;
inline constexpr ValueType kValueFloat = 0x80000501;
inline constexpr ValueType kValueDouble = 0x80000601;
inline constexpr ValueType kValueBool = 0x80000002;
inline constexpr ValueType kValueDateTime = 0x80000003;  // a DATE in all 64 bits
inline constexpr ValueType kValueText = 0x80000004;      // address of a NUL-terminated GBK text
inline constexpr ValueType kValueByteData = 0x80000005;  // address of {int32 1, int32 length, bytes}
// Set on top of an element type for an array of it.
inline constexpr ValueType kValueArrayBit = 0x20000000;

// A 64-bit value as two 32-bit halves, low first, and its type. An int, bool or float sits in
// the low half; an int64, a double and a DATE take both halves. A text or byte-data address takes
// the low half on a 32-bit build and both halves on a 64-bit build (low half the address's low 32
// bits). runtime/core/typed_value.h packs and unpacks these.
struct TypedValue {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    ValueType type = 0;
};
static_assert(sizeof(TypedValue) == 12);

// Every runtime command: fills *result from argumentCount arguments. A text result is a new text
// of the runtime's heap that the caller frees.
using LibraryCommand = void (*)(TypedValue* result, std::int32_t argumentCount, TypedValue* arguments);

}  // namespace rtabi
