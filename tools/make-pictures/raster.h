#pragma once
// A small anti-aliased rasteriser for the generator. Every shape is a signed distance function
// (negative inside, in pixels); a pixel's coverage is the part of a one-pixel-wide band around
// the edge that lies inside, clamp(0.5 - distance, 0, 1). The pixel (x, y) has its centre at
// (x + 0.5, y + 0.5). Arithmetic is plain double with no time, randomness or installed fonts,
// so the same program always draws the same pixels.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace pictures {

struct Vec2 {
    double x = 0;
    double y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s)
{
    return {a.x * s, a.y * s};
}
inline double Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double Length(Vec2 a)
{
    return std::sqrt(Dot(a, a));
}

// A colour with straight (not premultiplied) components in [0, 1].
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};
inline constexpr Colour Rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

// Axis-aligned bounds in pixel coordinates, used only to limit the pixels a shape visits.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    Box Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

// A shape: its signed distance at a point and a box that holds every point with distance < 0.5.
struct Shape {
    std::function<double(Vec2)> distance;
    Box bounds;
};

// Basic shapes. Widths and radii are in pixels.
Shape Disc(Vec2 centre, double radius);
Shape Ring(Vec2 centre, double innerRadius, double outerRadius);
Shape Ellipse(Vec2 centre, double radiusX, double radiusY, double angle = 0);
// A thick line with round caps.
Shape Line(Vec2 from, Vec2 to, double width);
// Connected thick segments with round caps and joins.
Shape Polyline(const std::vector<Vec2>& points, double width);
// A thick arc of a circle with round caps, through the points centre + radius * (cos a, sin a)
// for a from startAngle to endAngle (radians, startAngle < endAngle; y grows downwards, so
// growing angles turn clockwise on the screen).
Shape Arc(Vec2 centre, double radius, double startAngle, double endAngle, double width);
// A filled polygon (even-odd rule).
Shape Polygon(const std::vector<Vec2>& points);
// A rectangle with rounded corners, optionally turned by angle (radians) about its centre.
Shape RoundedRect(Vec2 centre, double halfWidth, double halfHeight, double cornerRadius, double angle = 0);

// Combinations.
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& minus);
Shape Intersect(const Shape& a, const Shape& b);
// The shape grown outwards by the given distance (negative shrinks it).
Shape Grow(const Shape& a, double by);
// The shape seen through a transform: scaled about the origin, rotated by angle (radians,
// clockwise on the screen), then moved.
Shape Transformed(const Shape& a, double angle, Vec2 offset, double scale = 1);

class Canvas {
public:
    Canvas(int width, int height, Colour ground);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Paints the shape in the colour over what is there (source over), weighting the colour by
    // the pixel's coverage. opacity scales the coverage.
    void Fill(const Shape& shape, Colour colour, double opacity = 1);

    // The pixel as straight RGBA in [0, 1].
    Colour At(int x, int y) const;
    // The pixel as 8-bit straight RGBA.
    std::uint32_t Rgba8(int x, int y) const;

private:
    struct Premultiplied {
        double r, g, b, a;
    };
    int m_width;
    int m_height;
    std::vector<Premultiplied> m_pixels;
};

// Coverage of a pixel whose centre has the given signed distance.
inline double Coverage(double distance)
{
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

// One 8-bit channel from [0, 1], rounded to nearest.
inline std::uint8_t ToByte(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace pictures
