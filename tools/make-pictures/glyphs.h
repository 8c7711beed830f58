#pragma once
// Stroke glyphs for the face's figures and words: each glyph is a few polylines in a grid of
// units (digits and Latin letters 4 wide, Chinese characters 6 wide, all 6 high, y downwards),
// drawn as thick round-capped strokes. Only the characters the face shows exist.

#include <string_view>

#include "tools/make-pictures/raster.h"

namespace pictures {

struct TextStyle {
    double unit = 1;         // pixels per grid unit
    double strokeWidth = 1;  // pixels
    Colour colour;
};

// Width in pixels of the text set in the style, from the first stroke's left to the last
// glyph's right edge.
double TextWidth(std::u32string_view text, const TextStyle& style);

// Draws the text with the top-left of its first glyph cell at topLeft. Throws on a character
// that has no glyph.
void DrawText(Canvas& canvas, std::u32string_view text, Vec2 topLeft, const TextStyle& style);

}  // namespace pictures
