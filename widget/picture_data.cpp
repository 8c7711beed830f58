#include "widget/picture_data.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "widget/assets/pictures.h"

namespace widget {
namespace {

// The bytes of a picture file behind the byte-data header {int32 1, int32 length}.
std::vector<std::uint8_t> MakeByteData(std::span<const std::uint8_t> file)
{
    const std::int32_t header[2] = {1, static_cast<std::int32_t>(file.size())};
    std::vector<std::uint8_t> block(sizeof header + file.size());
    std::memcpy(block.data(), header, sizeof header);
    std::memcpy(block.data() + sizeof header, file.data(), file.size());
    return block;
}

}  // namespace

const void* ShapeMaskData()
{
    static const std::vector<std::uint8_t> block = MakeByteData(pictures::ShapeMask());
    return block.data();
}

const void* FaceBackgroundData()
{
    static const std::vector<std::uint8_t> block = MakeByteData(pictures::FaceBackground());
    return block.data();
}

const void* AstronautAnimationData()
{
    static const std::vector<std::uint8_t> block = MakeByteData(pictures::AstronautAnimation());
    return block.data();
}

}  // namespace widget
