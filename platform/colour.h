// Colour values as the window template and the calendar component store them.
#pragma once

#include <cstdint>

namespace platform {

// A colour value 0x00BBGGRR: red in the low byte, then green, then blue.
using Colour = std::uint32_t;

// Stands for the system's button-face colour rather than a fixed colour.
inline constexpr Colour kDefaultColour = 0xFF000000;

constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) | (static_cast<Colour>(blue) << 16);
}

constexpr std::uint8_t RedOf(Colour colour)
{
    return static_cast<std::uint8_t>(colour & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour colour)
{
    return static_cast<std::uint8_t>((colour >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour colour)
{
    return static_cast<std::uint8_t>((colour >> 16) & 0xFF);
}

constexpr bool IsDefaultColour(Colour colour)
{
    return colour == kDefaultColour;
}

}  // namespace platform
