#pragma once
// The picture box's animation: an astronaut drifting through space, as a looping GIF.

#include <cstdint>
#include <vector>

namespace pictures {

// GIF89a, 534 x 598, 71 frames; each frame after the first holds only the rectangle that
// changes, with colour index 0 for the pixels in it that stay.
std::vector<std::uint8_t> MakeAstronautAnimation();

}  // namespace pictures
