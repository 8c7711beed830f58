#include "tools/make-pictures/face.h"

#include <numbers>
#include <string_view>

#include "tools/make-pictures/glyphs.h"
#include "tools/make-pictures/raster.h"

namespace pictures {
namespace {

constexpr int kSize = 340;  // both pictures are kSize x kSize pixels

// The disc covers pixel columns 13..331 and rows 16..334: its centre lies between pixels 172 and
// 173 across and between 175 and 176 down, and it is 319 pixels across.
constexpr Vec2 kCentre{172.5, 175.5};
constexpr double kOuterRadius = 159.5;
constexpr double kRingWidth = 20;  // the dark grey ring around the field
constexpr double kFieldRadius = kOuterRadius - kRingWidth;

constexpr Colour kRing = Rgb(68, 68, 68);
// FaceColour, Windows colour value 0xF0E6DF.
constexpr Colour kFace = Rgb(223, 230, 240);
constexpr Colour kInk = Rgb(0, 0, 0);

RgbaImage ToImage(const Canvas& canvas)
{
    RgbaImage image{canvas.Width(), canvas.Height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t rgba = canvas.Rgba8(x, y);
            for (int shift : {24, 16, 8, 0})
                image.pixels.push_back(static_cast<std::uint8_t>(rgba >> shift));
        }
    }
    return image;
}

// The window draws the face scaled down into its client area, a few pixels inside the outline
// that the mask cuts at the window's outer corner, so the face's disc ends up to 3 pixels short
// of the outline's edge. The face's ring goes on this far past the disc, so that after the
// scaling it still covers the outline's edge all round and no background shows between them.
constexpr double kFaceRingOverhang = 6;

void DrawDisc(Canvas& canvas, double ringOverhang)
{
    canvas.Fill(Disc(kCentre, kOuterRadius + ringOverhang), kRing);
    canvas.Fill(Disc(kCentre, kFieldRadius), kFace);
}

// --- Icons, each centred on the point given -------------------------------------------------

void DrawRocket(Canvas& canvas, Vec2 at)
{
    // Built pointing up, then turned so that it flies to the upper right.
    Shape body = Ellipse({0, -1}, 5.2, 11.5);
    body = Union(body, Polygon({{-4.6, 2}, {-10, 10.5}, {-3.6, 8.4}}));
    body = Union(body, Polygon({{4.6, 2}, {10, 10.5}, {3.6, 8.4}}));
    body = Subtract(body, Disc({0, -3.5}, 2.3));
    const Shape flame = Polygon({{-2.8, 11.5}, {2.8, 11.5}, {0, 17.5}});
    constexpr double kTurn = std::numbers::pi / 4;
    canvas.Fill(Transformed(body, kTurn, at), kInk);
    canvas.Fill(Transformed(flame, kTurn, at), kInk);
}

void DrawSun(Canvas& canvas, Vec2 at)
{
    canvas.Fill(Disc(at, 5.5), kInk);
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * std::numbers::pi / 4;
        const Vec2 direction{std::cos(angle), std::sin(angle)};
        canvas.Fill(Line(at + direction * 8.5, at + direction * 12, 2.2), kInk);
    }
}

void DrawTriangle(Canvas& canvas, Vec2 at, bool up)
{
    const double tip = up ? -3.2 : 3.2;
    canvas.Fill(Polygon({at + Vec2{-3.6, -tip}, at + Vec2{3.6, -tip}, at + Vec2{0, tip}}), kInk);
}

void DrawHeart(Canvas& canvas, Vec2 at)
{
    Shape heart = Union(Disc(at + Vec2{-4.6, -2.4}, 5.2), Disc(at + Vec2{4.6, -2.4}, 5.2));
    heart = Union(heart, Polygon({at + Vec2{-9.4, -0.6}, at + Vec2{9.4, -0.6}, at + Vec2{0, 9.6}}));
    canvas.Fill(heart, kInk);
    // A pulse line across it, in the face's colour.
    canvas.Fill(Polyline({at + Vec2{-7, -0.8}, at + Vec2{-2.6, -0.8}, at + Vec2{-1, -4}, at + Vec2{1.2, 2.6},
                          at + Vec2{2.8, -0.8}, at + Vec2{7, -0.8}},
                         1.3),
                kFace);
}

void DrawShoe(Canvas& canvas, Vec2 at)
{
    // A running shoe seen from the side, toe to the right; at is the middle of its sole.
    const Vec2 o = at + Vec2{-13, -8};
    auto p = [o](double x, double y) { return o + Vec2{x, y}; };
    canvas.Fill(
        Polygon({p(0, 0), p(7.5, 0), p(10, 4.2), p(17, 6.4), p(24, 8.4), p(26, 11.4), p(26, 15), p(0, 15)}),
        kInk);
    canvas.Fill(Line(p(1.6, 12.2), p(24.4, 12.2), 1.2), kFace);
    canvas.Fill(Line(p(10.4, 6.2), p(12.2, 3.8), 1.2), kFace);
    canvas.Fill(Line(p(13.6, 7.2), p(15.4, 4.8), 1.2), kFace);
}

void DrawMoon(Canvas& canvas, Vec2 at)
{
    canvas.Fill(Subtract(Disc(at, 7), Disc(at + Vec2{3.6, -2.8}, 6)), kInk);
}

void DrawPin(Canvas& canvas, Vec2 at)
{
    Shape pin = Union(Disc(at + Vec2{0, -3.6}, 4.6),
                      Polygon({at + Vec2{-4, -1.6}, at + Vec2{4, -1.6}, at + Vec2{0, 6.4}}));
    canvas.Fill(Subtract(pin, Disc(at + Vec2{0, -3.6}, 1.8)), kInk);
}

// Text placed by its top-left corner, or centred on a point across.
void Text(Canvas& canvas, std::u32string_view text, Vec2 topLeft, double unit, double stroke)
{
    DrawText(canvas, text, topLeft, {unit, stroke, kInk});
}
void CentredText(Canvas& canvas, std::u32string_view text, double centreX, double top, double unit,
                 double stroke)
{
    const TextStyle style{unit, stroke, kInk};
    DrawText(canvas, text, {centreX - TextWidth(text, style) / 2, top}, style);
}

// --- The face ---------------------------------------------------------------------------------

// Top band: battery of the rocket at the left; air quality, the day's high and low and the sun
// at the right.
void DrawTopBand(Canvas& canvas)
{
    canvas.Fill(Line({172.5, 58}, {172.5, 90}, 1.4), kInk);
    DrawRocket(canvas, {104, 75});
    Text(canvas, U"76%", {123, 68}, 2.3, 2);

    Text(canvas, U"AQI 32", {182, 53}, 1.45, 1.4);
    DrawTriangle(canvas, {186, 71.5}, true);
    Text(canvas, U"28°C", {194, 67}, 1.5, 1.5);
    DrawTriangle(canvas, {186, 85}, false);
    Text(canvas, U"19°C", {194, 80.5}, 1.5, 1.5);
    DrawSun(canvas, {245, 80});
}

// The mock-up time, seconds and date block, each inside the label that covers it at run time.
void DrawMockUps(Canvas& canvas)
{
    CentredText(canvas, U"10:08", 173, 112, 4.5, 5);    // under the time label
    CentredText(canvas, U"36", 255, 127, 2.4, 2.6);     // under the seconds label, right of the time
    Text(canvas, U"二月廿九", {236, 170}, 1.8, 1.5);    // under the date label: lunar month and day
    Text(canvas, U"周六 04-10", {236, 190}, 1.3, 1.3);  // weekday, month and day
}

// Heart rate at the lower left, steps at the lower right.
void DrawLowerCorners(Canvas& canvas)
{
    DrawHeart(canvas, {70, 226});
    Text(canvas, U"72", {84, 219}, 2.2, 2);
    Text(canvas, U"bpm", {84, 236}, 1.3, 1.3);

    DrawShoe(canvas, {234, 238});
    Text(canvas, U"8356", {252, 226}, 1.75, 1.6);
}

// Bottom band: last night's sleep and today's distance.
void DrawBottomBand(Canvas& canvas)
{
    canvas.Fill(Line({104, 256}, {241, 256}, 1.4), kInk);
    canvas.Fill(Line({172.5, 264}, {172.5, 286}, 1.4), kInk);
    DrawMoon(canvas, {102, 275});
    Text(canvas, U"7h32m", {113, 269}, 1.8, 1.6);
    DrawPin(canvas, {185, 275});
    Text(canvas, U"5.2km", {195, 269}, 1.8, 1.6);
}

}  // namespace

RgbaImage DrawShapeMask()
{
    Canvas canvas(kSize, kSize, Rgb(255, 255, 255));
    DrawDisc(canvas, 0);
    RgbaImage image = ToImage(canvas);
    // The window keeps every pixel that is not exactly white: a pixel the disc covers only by a
    // sliver still rounds to white, so take it one step off white.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double distance = Length(Vec2{x + 0.5, y + 0.5} - kCentre) - kOuterRadius;
            std::uint8_t* pixel =
                &image.pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
            if (Coverage(distance) > 0 && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255)
                pixel[2] = 254;
        }
    }
    return image;
}

RgbaImage DrawFaceBackground()
{
    Canvas canvas(kSize, kSize, {0, 0, 0, 0});
    DrawDisc(canvas, kFaceRingOverhang);
    DrawTopBand(canvas);
    DrawMockUps(canvas);
    DrawLowerCorners(canvas);
    DrawBottomBand(canvas);
    return ToImage(canvas);
}

}  // namespace pictures
