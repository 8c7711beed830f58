#pragma once
// The window's outline mask and its watch-face back picture.

#include "tools/make-pictures/encode.h"

namespace pictures {

// 340 x 340, fully opaque: the disc on pure white. Every pixel the disc touches at all is kept
// off pure white, so the window keeps exactly the disc.
RgbaImage DrawShapeMask();

// 340 x 340: the same disc on a fully transparent ground, with the face's fixed decorations; its
// ring reaches 6 pixels past the mask's disc, so that the face drawn scaled into the window's
// client area still covers the whole outline.
RgbaImage DrawFaceBackground();

}  // namespace pictures
