// The runtime's picture decoding on arbitrary bytes: whatever PNG, JPEG or GIF data claims,
// a decoded picture is either empty or has frames of exactly width x height pixels, and the
// scaled decoding gives frames of exactly the asked size, as many as the own-size decoding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/picture/picture.h"

namespace {

bool FramesHaveSize(const runtime::Picture& picture, int width, int height)
{
    for (const runtime::PictureFrame& frame : picture.frames) {
        if (frame.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
            frame.delayMs < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);

    const runtime::Picture picture = runtime::DecodePicture(bytes);
    if (!picture.IsEmpty() && (picture.width <= 0 || picture.height <= 0 ||
                               !FramesHaveSize(picture, picture.width, picture.height))) {
        std::abort();
    }

    // The picture box's path: decoded straight to the size it is shown at. Stored small, an
    // animation may be accepted that is too large to keep at its own size, never the reverse.
    constexpr int kShownWidth = 23;
    constexpr int kShownHeight = 17;
    const runtime::Picture scaled = runtime::DecodePictureScaled(bytes, kShownWidth, kShownHeight);
    if ((!picture.IsEmpty() && scaled.frames.size() != picture.frames.size()) ||
        !FramesHaveSize(scaled, kShownWidth, kShownHeight)) {
        std::abort();
    }
    return 0;
}
