// The two numberings of a unit's properties. A program addresses a property by its PropertyIndex:
// 0..7 are the common properties that the runtime keeps for every unit, 8 and up the unit type's
// own properties. A unit type numbers only its own, from 0: its OwnPropertyIndex n is
// PropertyIndex 8 + n. Each numbering is a type of its own, so that one is never taken for the
// other; the conversions below are the only way between them.
#pragma once

#include <cstdint>

#include "abi/values.h"

namespace runtime {

enum class PropertyIndex : std::int32_t {};
enum class OwnPropertyIndex : std::int32_t {};

constexpr std::int32_t NumberOf(PropertyIndex index)
{
    return static_cast<std::int32_t>(index);
}
constexpr std::int32_t NumberOf(OwnPropertyIndex index)
{
    return static_cast<std::int32_t>(index);
}

// The common properties.
inline constexpr PropertyIndex kPropertyLeft{0};
inline constexpr PropertyIndex kPropertyTop{1};
inline constexpr PropertyIndex kPropertyWidth{2};
inline constexpr PropertyIndex kPropertyHeight{3};
inline constexpr PropertyIndex kPropertyTag{4};
inline constexpr PropertyIndex kPropertyVisible{5};
inline constexpr PropertyIndex kPropertyDisabled{6};
inline constexpr PropertyIndex kPropertyMousePointer{7};

constexpr bool IsOwnProperty(PropertyIndex index)
{
    return NumberOf(index) >= rtabi::kFirstOwnProperty;
}

constexpr PropertyIndex ToPropertyIndex(OwnPropertyIndex own)
{
    return PropertyIndex{NumberOf(own) + rtabi::kFirstOwnProperty};
}

// For an index with IsOwnProperty.
constexpr OwnPropertyIndex ToOwnPropertyIndex(PropertyIndex index)
{
    return OwnPropertyIndex{NumberOf(index) - rtabi::kFirstOwnProperty};
}

}  // namespace runtime
