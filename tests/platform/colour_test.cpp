/*
 * Checks that red takes the lowest byte, so 0x12, 0x34, 0x56 pack to 0x00563412, and that the
 * default colour is distinct from black.
 */
#include "platform/colour.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Colour, ChannelsSitInTheirBytes)
{
    constexpr Colour colour = MakeColour(0x12, 0x34, 0x56);
    static_assert(colour == 0x00563412);
    EXPECT_EQ(RedOf(colour), 0x12);
    EXPECT_EQ(GreenOf(colour), 0x34);
    EXPECT_EQ(BlueOf(colour), 0x56);
    EXPECT_FALSE(IsDefaultColour(colour));
    EXPECT_TRUE(IsDefaultColour(kDefaultColour));
    EXPECT_FALSE(IsDefaultColour(MakeColour(0, 0, 0)));
}

}  // namespace
}  // namespace platform
