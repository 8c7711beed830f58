/*
 * Forwards each picture request to the matching byte-data function of the compiled-in assets,
 * passing its pointer through without copying the block.
 */
#include "widget/picture_data.h"

#include "widget/assets/pictures.h"

namespace widget {

const void* ShapeMaskData()
{
    return pictures::ShapeMaskByteData();
}

const void* FaceBackgroundData()
{
    return pictures::FaceBackgroundByteData();
}

const void* AstronautAnimationData()
{
    return pictures::AstronautAnimationByteData();
}

}  // namespace widget
