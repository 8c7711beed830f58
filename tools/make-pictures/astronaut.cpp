#include "tools/make-pictures/astronaut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "tools/make-pictures/encode.h"
#include "tools/make-pictures/raster.h"

namespace pictures {
namespace {

constexpr int kWidth = 534;
constexpr int kHeight = 598;
constexpr int kFrameCount = 71;
// Frame delays in hundredths of a second, repeating: one cycle of 71 frames takes 1.67 s.
constexpr std::array<int, 3> kDelays = {3, 2, 2};

constexpr double kTurn = 2 * std::numbers::pi;

constexpr Colour kSpace = Rgb(224, 230, 239);  // one step from the face's colour
constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kSuit = Rgb(255, 255, 255);
constexpr Colour kSuitShade = Rgb(204, 212, 228);
constexpr Colour kVisor = Rgb(38, 54, 96);
constexpr Colour kVisorGlint = Rgb(150, 186, 240);
constexpr Colour kPanel = Rgb(188, 198, 216);
constexpr Colour kBoot = Rgb(168, 180, 202);
constexpr Colour kOrange = Rgb(244, 146, 64);
constexpr Colour kRed = Rgb(228, 80, 84);
constexpr Colour kStar = Rgb(246, 204, 98);
constexpr Colour kDot = Rgb(156, 172, 206);
constexpr Colour kStreak = Rgb(92, 108, 142);

// The colours that keep an exact palette entry; the rest of the table goes to the blends
// between them that the smoothed edges make.
constexpr std::array kKeyColours = {kSpace, kInk,    kSuit, kSuitShade, kVisor, kVisorGlint, kPanel,
                                    kBoot,  kOrange, kRed,  kStar,      kDot,   kStreak};

// Pen width of the figure's outline, in pixels of the picture.
constexpr double kOutline = 11;

// The astronaut flies towards the upper right; it drifts to and fro along that line while the
// speed lines stream away behind it.
const Vec2 kHeading{std::cos(-0.88), std::sin(-0.88)};
const Vec2 kAcross{-kHeading.y, kHeading.x};
constexpr Vec2 kHome{282, 280};  // the figure's centre, halfway through its drift

// A small fixed-seed generator for the scattered stars, so every run places them alike.
class Scatter {
public:
    double Next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<double>((m_state >> 8) & 0xFFFFu) / 65536.0;
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint32_t m_state = 20210410u;
};

struct Pose {
    double angle;  // clockwise turn of the figure, radians
    Vec2 centre;
    double scale;
};

// Draws one part of the figure (given in the figure's own coordinates, head up) with its black
// outline, its fill and, for the suit, a shade on the side away from the light.
void Part(Canvas& canvas, const Pose& pose, const Shape& local, Colour fill, bool shaded = true)
{
    const Shape world = Transformed(local, pose.angle, pose.centre, pose.scale);
    canvas.Fill(Grow(world, kOutline), kInk);
    canvas.Fill(world, fill);
    if (shaded) {
        const Shape lit = Transformed(local, 0, {16, -14});
        canvas.Fill(Transformed(Subtract(local, lit), pose.angle, pose.centre, pose.scale), kSuitShade);
    }
}

Shape Sparkle(Vec2 centre, double radius)
{
    std::vector<Vec2> points;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const double r = i % 2 == 0 ? radius : radius * 0.3;
        points.push_back(centre + Vec2{std::sin(angle), -std::cos(angle)} * r);
    }
    return Polygon(points);
}

struct Star {
    Vec2 centre;
    double radius;
    double phase;  // of its twinkle, in cycles
};

struct Sky {
    std::vector<Star> stars;
    std::vector<Star> dots;
};

Sky MakeSky()
{
    Sky sky;
    Scatter scatter;
    // Stars on a loose grid so that none clump; each one jittered inside its cell.
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const double x = (column + 0.5) * kWidth / 4.0 + scatter.Between(-45, 45);
            const double y = (row + 0.5) * kHeight / 5.0 + scatter.Between(-40, 40);
            // No star behind the figure, where it would only peep through between the limbs.
            const bool behindFigure = Length(Vec2{x, y} - kHome) < 170;
            if ((row + column) % 2 == 0 && !behindFigure)
                sky.stars.push_back({{x, y}, scatter.Between(15, 23), scatter.Next()});
            else if ((row + column) % 2 != 0)
                sky.dots.push_back({{x, y}, scatter.Between(4.5, 7.5), scatter.Next()});
        }
    }
    for (int i = 0; i < 16; ++i)
        sky.dots.push_back({{scatter.Between(20, kWidth - 20), scatter.Between(20, kHeight - 20)},
                            scatter.Between(3.5, 6),
                            scatter.Next()});
    return sky;
}

void DrawSky(Canvas& canvas, const Sky& sky, int frame)
{
    for (const Star& dot : sky.dots)
        canvas.Fill(Disc(dot.centre, dot.radius), kDot);
    for (const Star& star : sky.stars) {
        // Half of the stars twinkle, twice a cycle.
        const double pulse = star.phase < 0.5
                                 ? 0.8 + 0.2 * std::sin(kTurn * (2.0 * frame / kFrameCount + 2 * star.phase))
                                 : 1.0;
        const Shape shape = Sparkle(star.centre, star.radius * pulse);
        canvas.Fill(Grow(shape, 3.5), kInk);
        canvas.Fill(shape, kStar);
    }
}

// Speed lines and dust behind the figure, streaming away from it twice a cycle.
void DrawWake(Canvas& canvas, Vec2 centre, int frame)
{
    struct Streak {
        double across;  // offset across the heading, pixels
        double behind;  // where it appears, pixels behind the centre
        double length;  // longest visible length, pixels
        double phase;   // cycles
    };
    static constexpr std::array<Streak, 7> kStreaks = {{{-150, 40, 110, 0.00},
                                                        {-104, 120, 150, 0.55},
                                                        {-46, 170, 130, 0.25},
                                                        {10, 180, 160, 0.75},
                                                        {64, 160, 140, 0.40},
                                                        {118, 100, 130, 0.90},
                                                        {166, 30, 100, 0.15}}};
    for (const Streak& streak : kStreaks) {
        double phase = 2.0 * frame / kFrameCount + streak.phase;
        phase -= std::floor(phase);
        const double start = streak.behind + phase * 170;
        const double grow = std::sin(std::numbers::pi * phase);  // 0 at both ends of its run
        const double length = streak.length * grow;
        if (length < 4)
            continue;
        const Vec2 base = centre + kAcross * streak.across;
        canvas.Fill(Line(base - kHeading * start, base - kHeading * (start + length), 10), kStreak);
        // A speck of dust trailing each line.
        canvas.Fill(Disc(base - kHeading * (start + length + 24), 5 * grow + 1), kStreak);
    }
}

void DrawAstronaut(Canvas& canvas, const Pose& pose)
{
    // The figure's own coordinates: torso centre at the origin, head up (negative y), the side
    // it flies towards at positive x.
    const Shape backArm = Union(Polyline({{-46, -28}, {-92, 18}, {-104, 58}}, 50), Disc({-108, 70}, 1));
    const Shape backGlove = Disc({-108, 74}, 27);
    const Shape backpack = RoundedRect({-74, -6}, 34, 78, 20);
    const Shape backLeg = Polyline({{-34, 70}, {-62, 150}, {-58, 178}}, 58);
    const Shape backBoot = RoundedRect({-62, 196}, 36, 26, 16, 0.15);
    const Shape frontLeg = Polyline({{26, 74}, {22, 150}, {50, 180}}, 58);
    const Shape frontBoot = RoundedRect({60, 198}, 38, 26, 16, -0.35);
    const Shape torso = RoundedRect({0, 16}, 76, 80, 44);
    const Shape panel = RoundedRect({14, 20}, 34, 24, 8);
    const Shape frontArm = Polyline({{50, -34}, {104, -70}, {136, -116}}, 50);
    const Shape frontGlove = Disc({146, -130}, 28);
    const Shape helmet = Disc({4, -136}, 98);
    const Shape helmetSide = RoundedRect({-92, -136}, 22, 34, 12);
    const Shape visor = RoundedRect({24, -134}, 66, 52, 44);
    const Shape antenna = Line({-46, -226}, {-62, -262}, 8);
    const Shape antennaTip = Disc({-64, -268}, 13);

    Part(canvas, pose, backArm, kSuit);
    Part(canvas, pose, backGlove, kSuit);
    Part(canvas, pose, backpack, kPanel, false);
    Part(canvas, pose, backLeg, kSuit);
    Part(canvas, pose, backBoot, kBoot, false);
    Part(canvas, pose, frontLeg, kSuit);
    Part(canvas, pose, frontBoot, kBoot, false);
    Part(canvas, pose, torso, kSuit);
    Part(canvas, pose, panel, kPanel, false);
    // The chest panel's three lamps.
    for (const auto& [x, colour] : {std::pair{-2.0, kRed}, std::pair{16.0, kOrange}, std::pair{34.0, kVisor}})
        canvas.Fill(Transformed(Disc({x, 20}, 7), pose.angle, pose.centre, pose.scale), colour);
    Part(canvas, pose, antenna, kInk, false);
    Part(canvas, pose, antennaTip, kOrange, false);
    Part(canvas, pose, helmetSide, kPanel, false);
    Part(canvas, pose, frontArm, kSuit);
    Part(canvas, pose, frontGlove, kSuit);
    Part(canvas, pose, helmet, kSuit);
    Part(canvas, pose, visor, kVisor, false);
    // Glints on the visor.
    canvas.Fill(Transformed(Ellipse({2, -158}, 20, 10, -0.5), pose.angle, pose.centre, pose.scale),
                kVisorGlint);
    canvas.Fill(Transformed(Disc({-18, -128}, 6), pose.angle, pose.centre, pose.scale), kVisorGlint);
    canvas.Fill(Transformed(Arc({24, -134}, 40, 0.2, 1.1, 8), pose.angle, pose.centre, pose.scale),
                kVisorGlint);
}

using Frame = std::vector<std::uint32_t>;  // 0xRRGGBB a pixel

Frame Render(const Sky& sky, int frame)
{
    Canvas canvas(kWidth, kHeight, kSpace);
    DrawSky(canvas, sky, frame);
    const double swing = std::sin(kTurn * frame / kFrameCount);
    const Vec2 centre =
        kHome + kHeading * (18 * swing) + kAcross * (6 * std::cos(kTurn * frame / kFrameCount));
    DrawWake(canvas, centre, frame);
    DrawAstronaut(canvas, {0.69 + 0.06 * swing, centre, 0.84});
    Frame pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
                canvas.Rgba8(x, y) >> 8;
    return pixels;
}

std::uint32_t Pack(Colour c)
{
    return static_cast<std::uint32_t>(ToByte(c.r)) << 16 | static_cast<std::uint32_t>(ToByte(c.g)) << 8 |
           ToByte(c.b);
}

int Channel(std::uint32_t colour, int channel)
{
    return static_cast<int>(colour >> (16 - 8 * channel) & 0xFF);
}

// The colour table: entry 0 is kept for "unchanged" (it repeats the sky's colour and is never
// drawn), then the key colours exactly, then the blends of the smoothed edges, chosen by median
// cut over every frame's other colours, each box weighted by how often its colours occur.
GifPalette MakePalette(const std::vector<Frame>& frames)
{
    std::map<std::uint32_t, std::uint64_t> counts;
    for (const Frame& frame : frames)
        for (const std::uint32_t colour : frame)
            ++counts[colour];
    for (const Colour& key : kKeyColours)
        counts.erase(Pack(key));

    using Entry = std::pair<std::uint32_t, std::uint64_t>;
    std::vector<std::vector<Entry>> boxes(1, std::vector<Entry>(counts.begin(), counts.end()));
    const std::size_t room = 256 - 1 - kKeyColours.size();
    while (boxes.size() < room) {
        // Split the box with the widest spread in one channel, at that channel's weighted median.
        std::size_t widest = boxes.size();
        int widestChannel = 0;
        int widestSpread = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            for (int channel = 0; channel < 3; ++channel) {
                int low = 255, high = 0;
                for (const Entry& entry : boxes[i]) {
                    low = std::min(low, Channel(entry.first, channel));
                    high = std::max(high, Channel(entry.first, channel));
                }
                if (high - low > widestSpread) {
                    widest = i;
                    widestChannel = channel;
                    widestSpread = high - low;
                }
            }
        }
        if (widest == boxes.size())
            break;
        std::vector<Entry>& box = boxes[widest];
        std::stable_sort(box.begin(), box.end(), [widestChannel](const Entry& a, const Entry& b) {
            return Channel(a.first, widestChannel) < Channel(b.first, widestChannel);
        });
        std::uint64_t total = 0;
        for (const Entry& entry : box)
            total += entry.second;
        std::uint64_t running = 0;
        std::size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            running += box[cut - 1].second;
            if (running * 2 >= total)
                break;
        }
        std::vector<Entry> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }

    GifPalette palette{};
    std::size_t next = 0;
    auto put = [&palette, &next](std::uint32_t colour) {
        palette[next++] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                           static_cast<std::uint8_t>(colour)};
    };
    put(Pack(kSpace));
    for (const Colour& key : kKeyColours)
        put(Pack(key));
    for (const std::vector<Entry>& box : boxes) {
        if (box.empty())
            continue;
        std::uint64_t total = 0;
        std::array<std::uint64_t, 3> sums{};
        for (const Entry& entry : box) {
            total += entry.second;
            for (std::size_t channel = 0; channel < 3; ++channel)
                sums[channel] +=
                    static_cast<std::uint64_t>(Channel(entry.first, static_cast<int>(channel))) *  // [0, 255]
                    entry.second;
        }
        std::uint32_t mean = 0;
        for (std::size_t channel = 0; channel < 3; ++channel)
            mean = mean << 8 | static_cast<std::uint32_t>((sums[channel] + total / 2) / total);
        put(mean);
    }
    while (next < palette.size())
        put(Pack(kSpace));  // unused entries
    return palette;
}

// Maps every colour to its nearest table entry from 1 on (entry 0 means "unchanged").
std::vector<std::vector<std::uint8_t>> Quantise(const std::vector<Frame>& frames, const GifPalette& palette)
{
    std::map<std::uint32_t, std::uint8_t> nearest;
    std::vector<std::vector<std::uint8_t>> indexed;
    for (const Frame& frame : frames) {
        std::vector<std::uint8_t>& out = indexed.emplace_back(frame.size());
        for (std::size_t i = 0; i < frame.size(); ++i) {
            auto [it, added] = nearest.try_emplace(frame[i], 0);
            if (added) {
                int best = 1 << 30;
                for (std::size_t entry = 1; entry < palette.size(); ++entry) {
                    int distance = 0;
                    for (std::size_t channel = 0; channel < 3; ++channel) {
                        const int d = Channel(frame[i], static_cast<int>(channel)) - palette[entry][channel];
                        distance += d * d;
                    }
                    if (distance < best) {
                        best = distance;
                        it->second = static_cast<std::uint8_t>(entry);
                    }
                }
            }
            out[i] = it->second;
        }
    }
    return indexed;
}

}  // namespace

std::vector<std::uint8_t> MakeAstronautAnimation()
{
    const Sky sky = MakeSky();
    std::vector<Frame> frames;
    for (int frame = 0; frame < kFrameCount; ++frame)
        frames.push_back(Render(sky, frame));
    const GifPalette palette = MakePalette(frames);
    const std::vector<std::vector<std::uint8_t>> indexed = Quantise(frames, palette);

    std::vector<GifFrame> gifFrames;
    gifFrames.push_back({0, 0, kWidth, kHeight, indexed[0], kDelays[0], false});
    for (std::size_t frame = 1; frame < indexed.size(); ++frame) {
        const std::vector<std::uint8_t>& before = indexed[frame - 1];
        const std::vector<std::uint8_t>& now = indexed[frame];
        // The rectangle is the bounds of the pixels that change; the rest of it is index 0.
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                if (before[i] == now[i])
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            left = top = right = bottom = 0;  // nothing changes: one unchanged pixel
        GifFrame out{left, top, right - left + 1, bottom - top + 1, {}, kDelays[frame % kDelays.size()],
                     true};
        // The rectangle is at least one pixel and at most the picture.
        out.indices.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                out.indices.push_back(before[i] == now[i] ? 0 : now[i]);
            }
        }
        gifFrames.push_back(std::move(out));
    }
    return EncodeGif(kWidth, kHeight, palette, gifFrames);
}

}  // namespace pictures
