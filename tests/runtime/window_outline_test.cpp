// Window outline from a picture and a key colour, and whole-window opacity on X11.
#include "runtime/picture/window_outline.h"
#include "runtime/x11/window_opacity.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/runtime/gui_helpers.h"
#include "tests/runtime/picture_fixtures.h"

namespace runtime {
namespace {

using testing::Rgba;

Picture PictureOf(int width, int height, const std::vector<Rgba>& pixels)
{
    return DecodePicture(testing::MakePng(width, height, pixels));
}

TEST(WindowShape, RegionHoldsExactlyThePixelsThatDifferFromTheKey)
{
    const Rgba w{255, 255, 255, 255}, k{0, 0, 0, 255}, nearWhite{255, 255, 254, 255},
        clearWhite{255, 255, 255, 0}, grey{68, 68, 68, 255};
    // 5 x 3; '.' is the key (pure white, whatever its alpha), every other pixel stays.
    const std::vector<Rgba> pixels = {w, k, w, grey, w, k, nearWhite, k, w, clearWhite, w, w, grey, grey, k};
    const wxRegion region = ShapeRegionFromPicture(PictureOf(5, 3, pixels), 0xFFFFFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Rgba& p = pixels[static_cast<std::size_t>(y * 5 + x)];
            const bool key = p.r == 255 && p.g == 255 && p.b == 255;
            EXPECT_EQ(region.Contains(x, y) == wxInRegion, !key) << x << "," << y;
        }
    EXPECT_FALSE(region.Contains(5, 0) == wxInRegion);  // nothing beyond the picture
    EXPECT_TRUE(ShapeRegionFromPicture(Picture{}, 0xFFFFFF).IsEmpty());

    // The key is a colour value 0x00BBGGRR: keying out the grey keeps the white pixels.
    const wxRegion withoutGrey = ShapeRegionFromPicture(PictureOf(5, 3, pixels), 0x444444);
    EXPECT_TRUE(withoutGrey.Contains(0, 0) == wxInRegion);
    EXPECT_FALSE(withoutGrey.Contains(3, 0) == wxInRegion);
}

// A disc of radius 15 around (20, 20) on a white 40 x 40 ground.
Picture DiscPicture()
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = std::hypot(x + 0.5 - 20, y + 0.5 - 20) < 15;
            pixels.push_back(inside ? Rgba{223, 230, 240, 255} : Rgba{255, 255, 255, 255});
        }
    return PictureOf(40, 40, pixels);
}

struct ShownFrame {
    std::unique_ptr<wxFrame, void (*)(wxFrame*)> frame{nullptr, [](wxFrame* f) { f->Destroy(); }};

    explicit ShownFrame(wxPoint position, wxSize size)
    {
        frame.reset(new wxFrame(nullptr, wxID_ANY, "", position, size, wxBORDER_NONE | wxFRAME_SHAPED));
        frame->Show();
        testing::PumpUntil([&] { return frame->IsShownOnScreen(); });
        testing::PumpFor(100);
    }
};

TEST(WindowShape, PointerPressesOutsideTheOutlineDoNotReachTheWindow)
{
    ShownFrame shown({100, 100}, {40, 40});
    int presses = 0;
    shown.frame->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++presses; });
    ASSERT_TRUE(SetWindowOutline(*shown.frame, ShapeRegionFromPicture(DiscPicture(), 0xFFFFFF)));
    testing::PumpFor(100);

    wxUIActionSimulator mouse;
    const auto pressAt = [&](int x, int y) {
        mouse.MouseMove(x, y);
        testing::PumpFor(50);
        mouse.MouseDown();
        mouse.MouseUp();
        testing::PumpFor(150);
    };
    pressAt(101, 101);  // the frame's corner, outside the disc
    EXPECT_EQ(presses, 0);
    pressAt(120, 120);  // the disc's centre
    EXPECT_EQ(presses, 1);

    // A new outline replaces the disc: the corner is the window's now, the centre is not.
    ASSERT_TRUE(SetWindowOutline(*shown.frame, wxRegion(0, 0, 10, 10)));
    testing::PumpFor(100);
    pressAt(101, 101);
    EXPECT_EQ(presses, 2);
    pressAt(120, 120);
    EXPECT_EQ(presses, 2);

    // An empty outline leaves nothing of the window, the corner neither.
    EXPECT_TRUE(SetWindowOutline(*shown.frame, wxRegion()));
    testing::PumpFor(100);
    pressAt(101, 101);
    pressAt(120, 120);
    EXPECT_EQ(presses, 2);
}

TEST(WindowOpacity, RequestedLevelOutsideTheRangeCountsAsOpaque)
{
    EXPECT_EQ(OpacityLevelFrom(nullptr), 255);
    for (const auto& [requested, expected] :
         {std::pair{0, 0}, {10, 10}, {230, 230}, {255, 255}, {256, 255}, {-1, 255}, {-25, 255}}) {
        const std::int32_t value = requested;
        EXPECT_EQ(OpacityLevelFrom(&value), expected) << requested;
    }
}

TEST(WindowOpacity, LevelIsWrittenToTheWindowProperty)
{
    ShownFrame shown({10, 10}, {50, 50});
    EXPECT_EQ(WindowOpacityProperty(*shown.frame), -1);  // not layered before the first call
    for (const auto& [level, property] :
         {std::pair{230, std::int64_t{0xE6E6E6E6}}, {30, 0x1E1E1E1E}, {255, 0xFFFFFFFF}, {0, 0}}) {
        SetWindowOpacity(*shown.frame, level);
        testing::PumpFor(20);
        EXPECT_EQ(WindowOpacityProperty(*shown.frame), property) << level;
    }
}

}  // namespace
}  // namespace runtime
