// Packing and unpacking of TypedValues: ints and bools in the low half, 64-bit values and DATEs
// in both halves, text and byte-data addresses in as many halves as an address needs.
#pragma once

#include <bit>
#include <cstdint>

#include "abi/values.h"
#include "platform/ole_date.h"

namespace runtime {

constexpr rtabi::TypedValue IntValue(std::int32_t value)
{
    return {.low = static_cast<std::uint32_t>(value), .high = 0, .type = rtabi::kValueInt};
}

constexpr rtabi::TypedValue BoolValue(bool value)
{
    return {.low = value ? 1u : 0u, .high = 0, .type = rtabi::kValueBool};
}

constexpr rtabi::TypedValue Int64Value(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    return {.low = static_cast<std::uint32_t>(bits),
            .high = static_cast<std::uint32_t>(bits >> 32),
            .type = rtabi::kValueInt64};
}

constexpr rtabi::TypedValue DateValue(platform::DATE date)
{
    const auto bits = std::bit_cast<std::uint64_t>(date);
    return {.low = static_cast<std::uint32_t>(bits),
            .high = static_cast<std::uint32_t>(bits >> 32),
            .type = rtabi::kValueDateTime};
}

constexpr rtabi::TypedValue DoubleValue(double value)
{
    rtabi::TypedValue result = DateValue(value);
    result.type = rtabi::kValueDouble;
    return result;
}

// A value referring to a unit: its type is the unit's UnitTypeId.
constexpr rtabi::TypedValue UnitValue(rtabi::UnitTypeId type, rtabi::WindowId window, rtabi::UnitId unit)
{
    return {.low = window, .high = unit, .type = type};
}

inline rtabi::TypedValue AddressValue(const void* address, rtabi::ValueType type)
{
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
    return {.low = static_cast<std::uint32_t>(bits),
            .high = static_cast<std::uint32_t>(bits >> 32),
            .type = type};
}

// A text (NUL-terminated GBK) or byte-data block ({int32 1, int32 length, bytes}) by address; the
// value does not own it.
inline rtabi::TypedValue TextValue(const char* text)
{
    return AddressValue(text, rtabi::kValueText);
}
inline rtabi::TypedValue ByteDataValue(const void* block)
{
    return AddressValue(block, rtabi::kValueByteData);
}

constexpr std::uint64_t BitsOf(const rtabi::TypedValue& value)
{
    return (static_cast<std::uint64_t>(value.high) << 32) | value.low;
}
constexpr std::int32_t IntOf(const rtabi::TypedValue& value)
{
    return static_cast<std::int32_t>(value.low);
}
constexpr platform::DATE DateOf(const rtabi::TypedValue& value)
{
    return std::bit_cast<platform::DATE>(BitsOf(value));
}
inline const void* AddressOf(const rtabi::TypedValue& value)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(BitsOf(value)));
}
inline const char* TextOf(const rtabi::TypedValue& value)
{
    return static_cast<const char*>(AddressOf(value));
}

// True for a value whose type is a UnitTypeId rather than one of the value types.
constexpr bool IsUnitValue(const rtabi::TypedValue& value)
{
    return (value.type & 0x80000000u) == 0 && value.type != 0;
}

}  // namespace runtime
