// How the built-in units draw: label alignment and word wrap, the picture box's frames, the
// window's back picture, and font records.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gbk_text.h"
#include "platform/gui/wx_values.h"
#include "runtime/units/image_button_unit.h"
#include "runtime/units/label_unit.h"
#include "runtime/units/log_font.h"
#include "runtime/units/picture_box_unit.h"
#include "runtime/units/window_unit.h"
#include "tests/runtime/gui_helpers.h"
#include "tests/runtime/picture_fixtures.h"

namespace runtime {
namespace {

using testing::Rgba;

// What a window draws into a memory DC of its size.
template <typename Window>
wxImage Drawn(const Window& window)
{
    const wxSize size = window.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        window.Draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The box around the pixels darker than mid grey, or nullopt when there are none.
std::optional<wxRect> DarkBox(const wxImage& image)
{
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return std::nullopt;
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

// Rows that hold dark pixels, as bands [first, last].
std::vector<std::pair<int, int>> DarkRowBands(const wxImage& image)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < image.GetHeight(); ++y) {
        bool dark = false;
        for (int x = 0; x < image.GetWidth() && !dark; ++x)
            dark = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
        if (!dark)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

class UnitDrawing : public ::testing::Test {
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "", {0, 0}, {400, 300}); }
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
};

const wxColour kFace(223, 230, 240);

LabelLook LookOf(const char* caption, int horizontal, int vertical, bool wrap)
{
    LabelLook look;
    look.caption = wxString::FromUTF8(caption);
    look.font = platform::FontFromRecord(LogFont{.height = -20}.Face("WenQuanYi Micro Hei"));
    look.textColour = *wxBLACK;
    look.backColour = kFace;
    look.horizontal = horizontal;
    look.vertical = vertical;
    look.wordWrap = wrap;
    return look;
}

TEST_F(UnitDrawing, LabelFillsItsAreaAndPlacesTheCaptionByItsAlignments)
{
    constexpr int kWidth = 120, kHeight = 60;
    auto* label = new LabelWindow(m_frame, {0, 0}, {kWidth, kHeight});
    for (int horizontal = 0; horizontal < 3; ++horizontal)
        for (int vertical = 0; vertical < 3; ++vertical) {
            SCOPED_TRACE("horizontal " + std::to_string(horizontal) + " vertical " +
                         std::to_string(vertical));
            label->SetLook(LookOf("WW", horizontal, vertical, false));
            const wxImage image = Drawn(*label);
            EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), kFace);
            EXPECT_EQ(wxColour(image.GetRed(kWidth - 1, kHeight - 1), image.GetGreen(kWidth - 1, kHeight - 1),
                               image.GetBlue(kWidth - 1, kHeight - 1)),
                      kFace);
            const auto box = DarkBox(image);
            ASSERT_TRUE(box);
            const int centreX = box->x + box->width / 2, centreY = box->y + box->height / 2;
            switch (horizontal) {
            case 0: EXPECT_LT(box->x, 4); break;
            case 1: EXPECT_NEAR(centreX, kWidth / 2, 3); break;
            case 2: EXPECT_GT(box->GetRight(), kWidth - 5); break;
            }
            // The glyphs sit inside their line's height: top within the first third, bottom within
            // the last, centre near the middle.
            switch (vertical) {
            case 0: EXPECT_LT(box->y, kHeight / 3); break;
            case 1: EXPECT_NEAR(centreY, kHeight / 2, 6); break;
            case 2: EXPECT_GT(box->GetBottom(), kHeight * 2 / 3); break;
            }
        }
    // "&" is drawn as it stands, not taken as the mark of an underlined letter.
    label->SetLook(LookOf("W", 0, 1, false));
    const auto letter = DarkBox(Drawn(*label));
    label->SetLook(LookOf("&W", 0, 1, false));
    const auto marked = DarkBox(Drawn(*label));
    ASSERT_TRUE(letter && marked);
    EXPECT_GT(marked->width, letter->width + 5);
}

TEST_F(UnitDrawing, WrappedLabelBreaksLinesFromTheTop)
{
    auto* label = new LabelWindow(m_frame, {0, 0}, {60, 120});
    // "WWW WWW" is wider than 60 pixels at 20 pixels, "WWW" is not; the CR LF ends a paragraph.
    label->SetLook(LookOf("WWW WWW\r\nW", 0, 2, true));
    const auto bands = DarkRowBands(Drawn(*label));
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_LT(bands[0].first, 10);  // from the top, whatever the vertical alignment says
    EXPECT_LT(bands[0].second, bands[1].first);

    // Without word wrap the same caption is one line.
    label->SetLook(LookOf("WWW WWW\r\nW", 0, 1, false));
    EXPECT_EQ(DarkRowBands(Drawn(*label)).size(), 1u);
}

TEST_F(UnitDrawing, LabelDrawsEachLookAsAFreshLabelWouldAfterAnyLookBefore)
{
    // One label goes through the looks in turn, each drawn after the one before; every drawing
    // must equal that of a new label given only that look, at the same size.
    const auto bigger = [](LabelLook look) {
        look.font = platform::FontFromRecord(LogFont{.height = -30}.Face("WenQuanYi Micro Hei"));
        return look;
    };
    const struct {
        const char* what;
        LabelLook look;
        wxSize size;
    } steps[] = {
        {"centred", LookOf("12", 1, 1, false), {60, 40}},
        {"another caption", LookOf("59", 1, 1, false), {60, 40}},
        {"the first caption again", LookOf("12", 1, 1, false), {60, 40}},
        {"right-aligned", LookOf("12", 2, 1, false), {60, 40}},
        {"at the bottom", LookOf("12", 2, 2, false), {60, 40}},
        {"a bigger font", bigger(LookOf("12", 2, 2, false)), {60, 40}},
        {"wider", bigger(LookOf("12", 2, 2, false)), {90, 40}},
        {"wrapped", LookOf("WWW WWW", 1, 0, true), {60, 60}},
        {"wrapped, narrower", LookOf("WWW WWW", 1, 0, true), {40, 60}},
    };
    auto* label = new LabelWindow(m_frame, {0, 0}, {60, 40});
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        label->SetSize(step.size);
        label->SetLook(step.look);
        auto* fresh = new LabelWindow(m_frame, {0, 100}, step.size);
        fresh->SetLook(step.look);
        const wxImage drawn = Drawn(*label), expected = Drawn(*fresh);
        ASSERT_EQ(drawn.GetSize(), expected.GetSize());
        EXPECT_TRUE(std::equal(drawn.GetData(), drawn.GetData() + drawn.GetWidth() * drawn.GetHeight() * 3,
                               expected.GetData()));
        EXPECT_TRUE(DarkBox(drawn));
        fresh->Destroy();
    }
}

TEST(WrapCaption, BreaksAtLineEndsSpacesCjkAndInsideTooLongWords)
{
    // Every character is 10 pixels wide.
    const auto measure = [](const wxString& text) { return static_cast<int>(text.length()) * 10; };
    const struct {
        const char* caption;
        int width;
        std::vector<const char*> lines;
    } cases[] = {
        {"abc def", 70, {"abc def"}},
        {"abc def", 40, {"abc", "def"}},
        {"abc  def ghi", 80, {"abc  def", "ghi"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        {"a\r\nb", 100, {"a", "b"}},
        {"a\r\n\r\nb\nc\rd", 100, {"a", "", "b", "c", "d"}},
        {"正月初一 周五", 20, {"正月", "初一", "周五"}},
        {"", 50, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " in " + std::to_string(c.width));
        std::vector<wxString> expected;
        for (const char* line : c.lines)
            expected.push_back(wxString::FromUTF8(line));
        EXPECT_EQ(WrapCaption(wxString::FromUTF8(c.caption), c.width, measure), expected);
    }
}

// A GIF of three whole-canvas frames in red, green and blue, 2 hundredths each.
std::vector<std::uint8_t> ThreeColourGif()
{
    return testing::MakeGif(testing::ThreeColourAnimation(20, 10, 1));
}

wxColour CentreOf(const wxImage& image)
{
    const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

TEST_F(UnitDrawing, AnimatedPictureAdvancesByItsDelaysAndStartsAgain)
{
    auto* box = new PictureBoxWindow(m_frame, {0, 0}, {78, 78});
    box->SetBackColour(kFace);
    box->SetAnimate(true);
    box->SetPicture(ThreeColourGif(), 1);
    ASSERT_EQ(box->Shown().frames.size(), 3u);
    EXPECT_EQ(box->Shown().width, 78);  // stored at the box's size, stretched
    EXPECT_EQ(box->Shown().height, 78);
    EXPECT_TRUE(box->Animating());

    const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE};
    EXPECT_EQ(CentreOf(Drawn(*box)), colours[0]);
    // The timer moves it on: 1, 2, then 0 again after the last frame.
    for (const std::size_t next : {1u, 2u, 0u, 1u}) {
        ASSERT_TRUE(testing::PumpUntil([&] { return box->FrameIndex() == next; }, 2000)) << next;
        EXPECT_EQ(CentreOf(Drawn(*box)), colours[next]);
    }

    // Play animation off: the timer stops and the frame stays.
    box->SetAnimate(false);
    EXPECT_FALSE(box->Animating());
}

TEST_F(UnitDrawing, EachFrameFallsDueAtTheSumOfTheDelaysBeforeIt)
{
    using std::chrono::milliseconds;
    using Time = std::chrono::steady_clock::time_point;
    // Frames of 30, 20 and 50 ms.
    testing::GifAnimation animation{.width = 4,
                                    .height = 2,
                                    .palette = {{0, 0, 0, 255}, {255, 0, 0, 255}},
                                    .looping = true,
                                    .loopCount = 0,
                                    .frames = {}};
    for (const int hundredths : {3, 2, 5}) {
        testing::GifFrame frame;
        frame.width = 4;
        frame.height = 2;
        frame.indices.assign(8, 1);
        frame.delayHundredths = hundredths;
        animation.frames.push_back(frame);
    }
    const milliseconds delays[] = {milliseconds(30), milliseconds(20), milliseconds(50)};

    auto* box = new PictureBoxWindow(m_frame, {0, 0}, {4, 2});
    // The test's clock, from 0; shared with the box, which may outlive this scope until the frame goes.
    const auto now = std::make_shared<Time>();
    box->SetFrameClock([now] { return *now; });
    box->SetAnimate(true);
    box->SetPicture(testing::MakeGif(animation), 0);
    milliseconds due = delays[0];
    EXPECT_EQ(box->NextFrameDue(), Time(due));
    EXPECT_EQ(box->FrameTimerWait(), delays[0]);

    // How late the frame timer fires after each frame's due moment: on time, a little, nearly a
    // whole delay, and later than the frame after it was due (that one then comes at once).
    const milliseconds lateness[] = {milliseconds(0),  milliseconds(4), milliseconds(19), milliseconds(1),
                                     milliseconds(45), milliseconds(0), milliseconds(7)};
    for (std::size_t n = 1; n <= std::size(lateness); ++n) {
        SCOPED_TRACE("frame step " + std::to_string(n));
        *now = Time(due + lateness[n - 1]);
        box->Advance();  // as the frame timer does when it fires
        EXPECT_EQ(box->FrameIndex(), n % 3);
        due += delays[n % 3];
        EXPECT_EQ(box->NextFrameDue(), Time(due));
        EXPECT_EQ(box->FrameTimerWait(),
                  std::max(milliseconds(0), due - (due - delays[n % 3] + lateness[n - 1])));
    }

    // After a stall longer than a whole loop the schedule starts again from the present.
    *now = Time(due + std::chrono::seconds(10));
    box->Advance();
    EXPECT_EQ(box->NextFrameDue(), *now + delays[box->FrameIndex()]);
    EXPECT_EQ(box->FrameTimerWait(), delays[box->FrameIndex()]);
    box->SetAnimate(false);
}

TEST_F(UnitDrawing, AnimationFramesComeBackPixelForPixel)
{
    // 200 x 3 frames of lone pixels, pairs, and runs longer than 129 pixels of one colour, which
    // the box keeps packed between showings; the second frame is the first one mirrored.
    const std::vector<Rgba> palette = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    std::vector<std::uint8_t> first;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 200; ++x)
            first.push_back(static_cast<std::uint8_t>(x < 20    ? (x + y) % 4
                                                      : x < 40  ? 1 + (x / 2) % 3
                                                      : x < 190 ? 2
                                                                : x % 4));
    std::vector<std::uint8_t> second(first.rbegin(), first.rend());
    testing::GifAnimation animation{
        .width = 200, .height = 3, .palette = palette, .looping = true, .loopCount = 0, .frames = {}};
    for (const auto* indices : {&first, &second}) {
        testing::GifFrame frame;
        frame.width = 200;
        frame.height = 3;
        frame.indices = *indices;
        frame.delayHundredths = 2;
        frame.disposal = 1;
        animation.frames.push_back(frame);
    }
    auto* box = new PictureBoxWindow(m_frame, {0, 0}, {200, 3});
    box->SetPicture(testing::MakeGif(animation), 0);
    ASSERT_EQ(box->Shown().frames.size(), 2u);
    for (const auto* indices : {&first, &second, &first}) {
        const wxImage image = Drawn(*box);
        for (int i = 0; i < 600; ++i) {
            const Rgba want = palette[(*indices)[static_cast<std::size_t>(i)]];
            ASSERT_EQ(wxColour(image.GetRed(i % 200, i / 200), image.GetGreen(i % 200, i / 200),
                               image.GetBlue(i % 200, i / 200)),
                      wxColour(want.r, want.g, want.b))
                << "pixel " << i % 200 << ", " << i / 200;
        }
        box->Advance();
    }
}

TEST_F(UnitDrawing, BadPictureBytesLeaveAnEmptyBox)
{
    auto* box = new PictureBoxWindow(m_frame, {0, 0}, {30, 20});
    box->SetBackColour(kFace);
    box->SetAnimate(true);
    box->SetPicture(ThreeColourGif(), 1);
    std::vector<std::uint8_t> bad = ThreeColourGif();
    bad.resize(bad.size() / 3);  // cut inside the first frame's pixels
    for (const auto& bytes : {bad, std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'},
                              std::vector<std::uint8_t>(64, 0xFF)}) {
        box->SetPicture(bytes, 1);
        EXPECT_TRUE(box->Shown().IsEmpty());
        EXPECT_FALSE(box->Animating());
        const wxImage image = Drawn(*box);
        EXPECT_EQ(CentreOf(image), kFace);
        EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), kFace);
    }
}

wxColour PixelOf(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

TEST_F(UnitDrawing, FlatImageButtonDrawsOnlyItsStateBackgroundColour)
{
    auto* button = new ImageButtonWindow(m_frame, {0, 0}, {56, 40}, 0x52010001, 0x1601592a, true);
    ButtonLook look = button->Look();
    look.back = {kFace, wxColour(10, 200, 10), wxColour(200, 10, 10)};
    button->SetLook(look);

    // Flat: every pixel, corners and edges included, is the state's background colour.
    const auto filledWith = [&](const wxColour& colour) {
        const wxImage image = Drawn(*button);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (PixelOf(image, x, y) != colour)
                    return false;
        return true;
    };
    EXPECT_EQ(button->State(), ButtonState::Normal);
    EXPECT_TRUE(filledWith(kFace));
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    button->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(button->State(), ButtonState::Hover);
    EXPECT_TRUE(filledWith(wxColour(10, 200, 10)));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    button->GetEventHandler()->ProcessEvent(leave);
    EXPECT_TRUE(filledWith(kFace));
}

TEST(BackPicture, PlacedCentredAndScaledDownKeepingItsAspect)
{
    const struct {
        wxSize client, picture;
        wxRect expected;
    } cases[] = {
        {{334, 335}, {340, 340}, {0, 0, 334, 334}},  // the clock face inside its dialog frame
        {{100, 100}, {40, 20}, {30, 40, 40, 20}},    // smaller: centred, not enlarged
        {{100, 50}, {400, 100}, {0, 12, 100, 25}},   // wider: fits the width
        {{100, 100}, {0, 10}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackPictureRect(c.client, c.picture), c.expected) << c.picture.x << "x" << c.picture.y;
    EXPECT_EQ(CentredPosition({800, 600}, {340, 341}), wxPoint(230, 129));
    EXPECT_EQ(CentredPosition({1024, 768}, {341, 341}), wxPoint(341, 213));
}

TEST(BackPicture, TranslucentPixelsAreBlendedOverTheBackgroundColour)
{
    // Pixels: opaque red, half-transparent black, fully transparent white (all BGRA).
    const PictureFrame frame{.pixels = {0, 0, 255, 255, 0, 0, 0, 128, 255, 255, 255, 0}, .delayMs = 0};
    const auto rgb = BlendOverColour(frame, 3, 1, wxColour(200, 100, 50));
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{255, 0, 0, 100, 50, 25, 200, 100, 50}));
}

TEST(LogFontRecord, RoundTripsAndMakesTheFontItDescribes)
{
    const std::string face = platform::Utf8ToGbk("微软雅黑");
    const LogFontBlock block =
        MakeLogFontBlock(LogFont{.height = -48, .weight = 700, .italic = 1}.Face(face));
    const std::span<const std::uint8_t> bytes(block.bytes.data() + 8, kLogFontSize);
    EXPECT_EQ(block.bytes[0], 1);   // byte-data marker
    EXPECT_EQ(block.bytes[4], 60);  // length
    EXPECT_EQ(bytes[0], 0xD0);      // -48, little-endian
    EXPECT_EQ(bytes[3], 0xFF);

    const auto parsed = ParseLogFont(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->height, -48);
    EXPECT_EQ(parsed->weight, 700);
    EXPECT_EQ(parsed->pitchAndFamily, 34);
    EXPECT_EQ(std::string(parsed->faceName.data()), face);
    EXPECT_FALSE(ParseLogFont(bytes.first(59)));

    const wxFont font = platform::FontFromRecord(*parsed);
    EXPECT_EQ(font.GetFaceName(), wxString::FromUTF8("微软雅黑"));
    EXPECT_EQ(font.GetNumericWeight(), 700);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(font.GetPixelSize().y, 48);
}

}  // namespace
}  // namespace runtime
