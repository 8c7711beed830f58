/*
 * Draws smooth-edged shapes without a graphics library. A shape is a function giving the signed
 * distance from a point to its outline, negative inside, together with a box outside which nothing
 * needs painting. The combining functions wrap the distance functions of their operands and work
 * out a new box. Canvas::Fill evaluates the distance at each pixel centre in the box, turns it
 * into coverage and blends the colour into premultiplied pixels, which At and Rgba8 convert back
 * to straight colour. A box that is too small cuts the shape off, hence the extra pixel around
 * most of them for the soft edge.
 */
#include "tools/make-pictures/raster.h"

#include <limits>
#include <numbers>
#include <utility>

namespace pictures {
namespace {

Box Around(Vec2 centre, double radius)
{
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

Box Merge(const Box& a, const Box& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double lengthSquared = Dot(ab, ab);
    // Clamping t keeps the nearest point on the segment, which gives lines their round ends. When
    // a equals b, t is 0 and the result is the distance to that single point, with no division by
    // zero.
    const double t = lengthSquared > 0 ? std::clamp(Dot(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return Length(p - (a + ab * t));
}

// As y points down, a positive angle turns clockwise on screen: a quarter turn takes {1, 0} to {0,
// 1}.
Vec2 Rotate(Vec2 p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

Shape Disc(Vec2 centre, double radius)
{
    return {[=](Vec2 p) { return Length(p - centre) - radius; }, Around(centre, radius + 1)};
}

Shape Ring(Vec2 centre, double innerRadius, double outerRadius)
{
    // The distance to the middle circle less half the thickness. For radii 10 and 14, a point 13
    // from the centre gives |13 - 12| - 2 = -1, so it is inside.
    const double middle = (innerRadius + outerRadius) / 2;
    const double half = (outerRadius - innerRadius) / 2;
    return {[=](Vec2 p) { return std::abs(Length(p - centre) - middle) - half; },
            Around(centre, outerRadius + 1)};
}

Shape Ellipse(Vec2 centre, double radiusX, double radiusY, double angle)
{
    // Distance estimate of an ellipse: exact on the axes, close enough elsewhere for a one-pixel
    // edge band.
    return {[=](Vec2 p) {
                // The point is turned back instead of the ellipse being turned, so the formula can
                // assume upright axes.
                const Vec2 q = Rotate(p - centre, -angle);
                const double k0 = Length({q.x / radiusX, q.y / radiusY});
                const double k1 = Length({q.x / (radiusX * radiusX), q.y / (radiusY * radiusY)});
                // Only the centre gives k1 = 0, where the formula below would divide zero by zero.
                if (k1 == 0)
                    return -std::min(radiusX, radiusY);
                // With radii 4 and 2, the point {6, 0} gives k0 = 1.5 and k1 = 0.375, so 1.5 * 0.5
                // / 0.375 = 2, the true distance.
                return k0 * (k0 - 1) / k1;
            },
            Around(centre, std::max(radiusX, radiusY) + 1)};
}

Shape Line(Vec2 from, Vec2 to, double width)
{
    const double half = width / 2;
    return {[=](Vec2 p) { return SegmentDistance(p, from, to) - half; },
            Merge(Around(from, half + 1), Around(to, half + 1))};
}

// Needs at least one point, and a single one gives a disc. Taking the nearest segment makes the
// joints round and keeps overlapping segments from adding up. The returned function holds its own
// copy of the points.
Shape Polyline(const std::vector<Vec2>& points, double width)
{
    const double half = width / 2;
    Box bounds = Around(points.front(), half + 1);
    for (const Vec2& point : points)
        bounds = Merge(bounds, Around(point, half + 1));
    return {[=](Vec2 p) {
                double nearest = Length(p - points.front());
                for (std::size_t i = 1; i < points.size(); ++i)
                    nearest = std::min(nearest, SegmentDistance(p, points[i - 1], points[i]));
                return nearest - half;
            },
            bounds};
}

Shape Arc(Vec2 centre, double radius, double startAngle, double endAngle, double width)
{
    const double half = width / 2;
    const Vec2 start = centre + Vec2{std::cos(startAngle), std::sin(startAngle)} * radius;
    const Vec2 end = centre + Vec2{std::cos(endAngle), std::sin(endAngle)} * radius;
    return {[=](Vec2 p) {
                const Vec2 q = p - centre;
                double angle = std::atan2(q.y, q.x);
                // Bring the angle into [startAngle, startAngle + 2 pi).
                constexpr double kTurn = 2 * std::numbers::pi;
                // atan2 gives angles from -pi to pi, while the arc may start anywhere. For an arc
                // from 3 to 4, a point at -2.5 becomes 3.78 and so counts as on the arc. An
                // endAngle below startAngle would leave only the two end caps.
                while (angle < startAngle)
                    angle += kTurn;
                while (angle >= startAngle + kTurn)
                    angle -= kTurn;
                if (angle <= endAngle)
                    return std::abs(Length(q) - radius) - half;
                // Beyond the sweep the nearer end point decides, which rounds the ends.
                return std::min(Length(p - start), Length(p - end)) - half;
            },
            Around(centre, radius + half + 1)};
}

Shape Polygon(const std::vector<Vec2>& points)
{
    Box bounds = Around(points.front(), 1);
    for (const Vec2& point : points)
        bounds = Merge(bounds, Around(point, 1));
    return {[=](Vec2 p) {
                double nearest = std::numeric_limits<double>::max();
                bool inside = false;
                // j trails i and starts at the last point, so the outline closes without repeating
                // the first one. There must be at least one point.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const Vec2 a = points[j];
                    const Vec2 b = points[i];
                    nearest = std::min(nearest, SegmentDistance(p, a, b));
                    // Counts the edges crossed by a ray going right from p; an odd number means
                    // inside. Using > on both ends counts a corner at the ray's height
                    // consistently and skips level edges, so b.y - a.y is never zero here.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            },
            bounds};
}

Shape RoundedRect(Vec2 centre, double halfWidth, double halfHeight, double cornerRadius, double angle)
{
    return {[=](Vec2 p) {
                const Vec2 q = Rotate(p - centre, -angle);
                // Measured from an inner rectangle that is smaller by the corner radius, which is
                // taken off again at the end. With half sizes 10 and 6 and radius 2, the centre
                // has dx = -8 and dy = -4 and gives -4 - 2 = -6. The radius should not exceed the
                // smaller half size.
                const double dx = std::abs(q.x) - (halfWidth - cornerRadius);
                const double dy = std::abs(q.y) - (halfHeight - cornerRadius);
                const double outside = Length({std::max(dx, 0.0), std::max(dy, 0.0)});
                return outside + std::min(std::max(dx, dy), 0.0) - cornerRadius;
            },
            Around(centre, std::hypot(halfWidth, halfHeight) + 1)};
}

Shape Union(const Shape& a, const Shape& b)
{
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::min(da(p), db(p)); },
            Merge(a.bounds, b.bounds)};
}

Shape Subtract(const Shape& a, const Shape& minus)
{
    // Negating the second distance swaps its inside and outside. Cutting never adds area, so the
    // first box is enough.
    return {[da = a.distance, dm = minus.distance](Vec2 p) { return std::max(da(p), -dm(p)); }, a.bounds};
}

Shape Intersect(const Shape& a, const Shape& b)
{
    // Boxes that lie well apart give a right below the left or a bottom below the top, and Fill
    // then visits no pixel.
    const Box bounds{std::max(a.bounds.left, b.bounds.left), std::max(a.bounds.top, b.bounds.top),
                     std::min(a.bounds.right, b.bounds.right), std::min(a.bounds.bottom, b.bounds.bottom)};
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), db(p)); }, bounds};
}

Shape Grow(const Shape& a, double by)
{
    return {[da = a.distance, by](Vec2 p) { return da(p) - by; }, a.bounds.Grown(std::max(by, 0.0))};
}

// Scales about the origin first, then turns, then moves. The scale must be positive, as the
// distance is divided and multiplied by it.
Shape Transformed(const Shape& a, double angle, Vec2 offset, double scale)
{
    const Box& b = a.bounds;
    // Starts inside out, so that the first merge takes on the first corner.
    Box bounds{1e300, 1e300, -1e300, -1e300};
    for (const Vec2 corner :
         {Vec2{b.left, b.top}, Vec2{b.right, b.top}, Vec2{b.left, b.bottom}, Vec2{b.right, b.bottom}}) {
        const Vec2 moved = Rotate(corner * scale, angle) + offset;
        bounds = Merge(bounds, {moved.x, moved.y, moved.x, moved.y});
    }
    return {[da = a.distance, angle, offset, scale](Vec2 p) {
                // Undoes the steps in reverse order, then scales the distance back to pixels so
                // the soft edge keeps its width. A disc of radius 3 at scale 2, seen from 8 pixels
                // away, gives (4 - 3) * 2 = 2, which is 8 - 6.
                return da(Rotate(p - offset, -angle) * (1 / scale)) * scale;
            },
            bounds.Grown(1)};
}

Canvas::Canvas(int width, int height, Colour ground)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
               {ground.r * ground.a, ground.g * ground.a, ground.b * ground.a, ground.a})
{
}

void Canvas::Fill(const Shape& shape, Colour colour, double opacity)
{
    // Clamping to the canvas lets shapes hang over its edge; one wholly outside leaves an empty
    // loop.
    const int left = std::max(0, static_cast<int>(std::floor(shape.bounds.left)));
    const int top = std::max(0, static_cast<int>(std::floor(shape.bounds.top)));
    const int right = std::min(m_width - 1, static_cast<int>(std::ceil(shape.bounds.right)));
    const int bottom = std::min(m_height - 1, static_cast<int>(std::ceil(shape.bounds.bottom)));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double cover = Coverage(shape.distance({x + 0.5, y + 0.5})) * opacity * colour.a;
            if (cover <= 0)
                continue;
            // x and y are inside the canvas: the bounds are clamped to it above.
            Premultiplied& pixel = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                            static_cast<std::size_t>(x)];
            // The new colour goes over the old one. Black at cover 0.25 on opaque white leaves
            // each channel at 0.75 and alpha at 0.25 + 0.75 = 1.
            const double keep = 1 - cover;
            pixel.r = colour.r * cover + pixel.r * keep;
            pixel.g = colour.g * cover + pixel.g * keep;
            pixel.b = colour.b * cover + pixel.b * keep;
            pixel.a = cover + pixel.a * keep;
        }
    }
}

// Does not check x and y, which must lie inside the canvas.
Colour Canvas::At(int x, int y) const
{
    const Premultiplied& pixel = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                          static_cast<std::size_t>(x)];
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail.
    if (pixel.a <= 0)
        return {0, 0, 0, 0};
    return {pixel.r / pixel.a, pixel.g / pixel.a, pixel.b / pixel.a, pixel.a};
}

std::uint32_t Canvas::Rgba8(int x, int y) const
{
    const Colour c = At(x, y);
    // Red is in the top byte and alpha in the lowest, so reading from the top down gives RGBA
    // order.
    return static_cast<std::uint32_t>(ToByte(c.r)) << 24 | static_cast<std::uint32_t>(ToByte(c.g)) << 16 |
           static_cast<std::uint32_t>(ToByte(c.b)) << 8 | ToByte(c.a);
}

}  // namespace pictures
