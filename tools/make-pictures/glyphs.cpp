/*
 * Sets text as thick strokes by turning characters into raster shapes. Each character is looked up
 * in a fixed table of polylines, whose grid points are scaled by the style's unit and moved to the
 * pen position. The strokes of one glyph are joined into a single shape and filled on the canvas,
 * then the pen moves on by the glyph's width plus a gap. Measuring uses the same widths and gap,
 * so a caller can centre a text before drawing it.
 */
#include "tools/make-pictures/glyphs.h"

#include <stdexcept>
#include <vector>

namespace pictures {
namespace {

using Stroke = std::vector<Vec2>;

// One character's drawing. The width sets only how far the pen moves, and strokes may leave the
// cell: the tail of 'p' goes down to y = 8 and that of 'Q' to 6.6.
struct Glyph {
    char32_t code;
    double width;  // grid units
    // Polylines are not closed by themselves, so a closed outline repeats its first point. A dot,
    // as in ':', is a stroke of two equal points, which the round caps turn into a disc as wide as
    // the stroke.
    std::vector<Stroke> strokes;
};

// Gap between glyph cells, in grid units.
constexpr double kSpacing = 1.6;

const std::vector<Glyph>& Glyphs()
{
    // Built on the first call and kept until the program ends, so the references that Find returns
    // stay valid.
    static const std::vector<Glyph> glyphs = {
        {U'0', 4, {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}}},
        {U'1', 4, {{{1, 1}, {2.5, 0}, {2.5, 6}}}},
        {U'2', 4, {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 6}, {4, 6}}}},
        {U'3', 4, {{{0, 0}, {4, 0}, {4, 6}, {0, 6}}, {{0.8, 3}, {4, 3}}}},
        {U'4', 4, {{{0, 0}, {0, 3.6}, {4, 3.6}}, {{3, 1.5}, {3, 6}}}},
        {U'5', 4, {{{4, 0}, {0, 0}, {0, 3}, {4, 3}, {4, 6}, {0, 6}}}},
        {U'6', 4, {{{4, 0}, {0, 0}, {0, 6}, {4, 6}, {4, 3}, {0, 3}}}},
        {U'7', 4, {{{0, 0}, {4, 0}, {1.6, 6}}}},
        {U'8', 4, {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{0, 3}, {4, 3}}}},
        {U'9', 4, {{{4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 6}, {0, 6}}}},
        {U':', 1, {{{0.5, 1.8}, {0.5, 1.8}}, {{0.5, 4.6}, {0.5, 4.6}}}},
        {U'.', 1, {{{0.5, 6}, {0.5, 6}}}},
        {U'-', 3, {{{0, 3.2}, {3, 3.2}}}},
        {U' ', 1.4, {}},
        {U'%',
         4,
         {{{0.6, 0.4}, {1.4, 0.4}, {1.4, 1.8}, {0.6, 1.8}, {0.6, 0.4}},
          {{3.6, 0}, {0.4, 6}},
          {{2.6, 4.2}, {3.4, 4.2}, {3.4, 5.6}, {2.6, 5.6}, {2.6, 4.2}}}},
        {U'°', 1.6, {{{0, 0}, {1.6, 0}, {1.6, 1.6}, {0, 1.6}, {0, 0}}}},
        {U'A', 4, {{{0, 6}, {2, 0}, {4, 6}}, {{0.8, 4}, {3.2, 4}}}},
        {U'Q', 4, {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}, {{2.6, 4.4}, {4.4, 6.6}}}},
        {U'I', 2, {{{0, 0}, {2, 0}}, {{1, 0}, {1, 6}}, {{0, 6}, {2, 6}}}},
        {U'C', 4, {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}}},
        {U'b', 3.4, {{{0, 0}, {0, 6}, {3.4, 6}, {3.4, 2.4}, {0, 2.4}}}},
        {U'p', 3.4, {{{0, 8}, {0, 2.4}, {3.4, 2.4}, {3.4, 6}, {0, 6}}}},
        {U'm', 5, {{{0, 6}, {0, 2.4}, {5, 2.4}, {5, 6}}, {{2.5, 2.4}, {2.5, 6}}}},
        {U'h', 3.4, {{{0, 0}, {0, 6}}, {{0, 2.4}, {3.4, 2.4}, {3.4, 6}}}},
        {U'k', 3.4, {{{0, 0}, {0, 6}}, {{3.2, 2.4}, {0, 4.4}, {3.4, 6}}}},
        // Chinese characters as plain stroke shapes.
        {U'二', 6, {{{1, 1.2}, {5, 1.2}}, {{0, 5.2}, {6, 5.2}}}},
        {U'月',
         6,
         {{{1.2, 0}, {1.2, 4.4}, {0.2, 6}},
          {{1.2, 0}, {5, 0}, {5, 6}, {4, 5.6}},
          {{1.2, 2}, {5, 2}},
          {{1.2, 3.8}, {5, 3.8}}}},
        {U'廿', 6, {{{0, 2}, {6, 2}}, {{1.8, 0}, {1.8, 5.6}, {4.2, 5.6}, {4.2, 0}}}},
        {U'九',
         6,
         {{{0.2, 1.8}, {3.8, 1.8}, {3.8, 5.4}, {5.8, 5.4}, {5.8, 4.4}}, {{2.4, 0}, {2.4, 2.4}, {0, 6}}}},
        {U'周',
         6,
         {{{1, 0}, {1, 4.4}, {0, 6}},
          {{1, 0}, {5, 0}, {5, 6}, {4, 5.6}},
          {{2.2, 1.4}, {3.8, 1.4}},
          {{3, 0.7}, {3, 2.6}},
          {{2.2, 2.6}, {3.8, 2.6}},
          {{2.2, 3.7}, {3.8, 3.7}, {3.8, 4.9}, {2.2, 4.9}, {2.2, 3.7}}}},
        {U'六',
         6,
         {{{2.6, 0}, {3.4, 1}}, {{0, 2.2}, {6, 2.2}}, {{2.2, 3.4}, {0.6, 6}}, {{3.8, 3.4}, {5.4, 6}}}},
    };
    return glyphs;
}

const Glyph& Find(char32_t code)
{
    for (const Glyph& glyph : Glyphs())
        if (glyph.code == code)
            return glyph;
    throw std::runtime_error("no glyph for a character of the face");
}

}  // namespace

double TextWidth(std::u32string_view text, const TextStyle& style)
{
    double units = 0;
    // The gap goes before every glyph but the first, so none trails. "10:08" is 4 * 4 + 1 units of
    // glyphs and 4 * 1.6 of gaps, 23.4 in all, or 105.3 pixels at unit 4.5. The half stroke that
    // sticks out at either side is not counted.
    for (std::size_t i = 0; i < text.size(); ++i)
        units += Find(text[i]).width + (i ? kSpacing : 0);
    return units * style.unit;
}

void DrawText(Canvas& canvas, std::u32string_view text, Vec2 topLeft, const TextStyle& style)
{
    double x = topLeft.x;
    for (const char32_t code : text) {
        const Glyph& glyph = Find(code);
        // A space has no strokes, and strokes.front() below needs at least one. The pen still
        // moves on, by 1.4 + 1.6 = 3 units.
        if (!glyph.strokes.empty()) {
            std::vector<Shape> strokes;
            for (const Stroke& stroke : glyph.strokes) {
                std::vector<Vec2> points;
                // With x = 10, topLeft.y = 20 and unit 2, grid point {4, 6} lands on {18, 32}.
                for (const Vec2 point : stroke)
                    points.push_back({x + point.x * style.unit, topLeft.y + point.y * style.unit});
                strokes.push_back(Polyline(points, style.strokeWidth));
            }
            // One shape per glyph, so crossing strokes are not painted twice.
            Shape shape = strokes.front();
            for (std::size_t i = 1; i < strokes.size(); ++i)
                shape = Union(shape, strokes[i]);
            canvas.Fill(shape, style.colour);
        }
        x += (glyph.width + kSpacing) * style.unit;
    }
}

}  // namespace pictures
