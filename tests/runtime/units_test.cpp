// A window loaded from a small template on the test display: its place and frame, the timer,
// dragging, the image button, Esc, the window commands and a hosted unit type.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <sys/wait.h>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "abi/library_record.h"
#include "platform/gbk_text.h"
#include "platform/global_memory.h"
#include "platform/gui/wx_values.h"
#include "runtime/app/application.h"
#include "runtime/app/window_commands.h"
#include "runtime/core/commands.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/units/image_button_unit.h"
#include "runtime/units/label_unit.h"
#include "runtime/units/log_font.h"
#include "runtime/units/picture_box_unit.h"
#include "runtime/units/window_unit.h"
#include "runtime/x11/window_opacity.h"
#include "tests/runtime/gui_helpers.h"
#include "tests/runtime/picture_fixtures.h"

// Last: X11's macros (None, Bool and others) would clash with names in the headers above.
#include <gdk/gdkx.h>

namespace runtime {
namespace {

constexpr rtabi::WindowId kWindow = 0x52010001;
constexpr rtabi::UnitId kWindowUnit = 0x06010000;
constexpr rtabi::UnitId kButton = 0x1601592a;
constexpr rtabi::UnitId kLabel = 0x16012c85;
constexpr rtabi::UnitId kLowerLabel = 0x16012c86;
constexpr rtabi::UnitId kTimer = 0x16012c7c;
constexpr rtabi::UnitId kHosted = 0x16015903;
constexpr rtabi::UnitId kPictureBox = 0x16012c84;
constexpr std::int32_t kFaceColour = 0xF0E6DF;

// ---- a hosted unit type, as a support library offers one ----

struct HostedCalls {
    int creates = 0;
    std::vector<std::uint8_t> data;
    std::uint32_t style = 0;
    wxWindow* parent = nullptr;
    std::int32_t controlId = -1, left = 0, top = 0, width = 0, height = 0;
    std::int32_t zeros = -1;  // arguments 6, 13 and 14 summed
    rtabi::WindowId windowId = 0;
    rtabi::UnitId unitId = 0;
    std::uint32_t written = 0;
    rtabi::RuntimeNotifyCallback callback = nullptr;
};
HostedCalls g_hosted;

wxWindow* HostedCreate(const std::uint8_t* data, std::int32_t length, std::uint32_t style, wxWindow* parent,
                       std::int32_t controlId, std::int32_t reserved6, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height, rtabi::WindowId windowId,
                       rtabi::UnitId unitId, std::int32_t reserved13, std::int32_t reserved14)
{
    ++g_hosted.creates;
    g_hosted.data.assign(data, data + length);
    g_hosted.style = style;
    g_hosted.parent = parent;
    g_hosted.controlId = controlId;
    g_hosted.zeros = reserved6 + reserved13 + reserved14;
    g_hosted.left = left;
    g_hosted.top = top;
    g_hosted.width = width;
    g_hosted.height = height;
    g_hosted.windowId = windowId;
    g_hosted.unitId = unitId;
    return new wxWindow(parent, wxID_ANY, {left, top}, {width, height});
}

// Own property 0 is an int that reads 42; a write of property 1 asks for re-creation.
std::int32_t HostedWrite(wxWindow*, std::int32_t index, rtabi::PropertyValueCell* cell, std::int32_t*)
{
    g_hosted.written = cell->words.low;
    return index == 1 ? 1 : 0;
}

std::int32_t HostedRead(wxWindow*, std::int32_t index, rtabi::PropertyValueCell* cell)
{
    if (index == 0)
        cell->words.low = 42;
    return 1;
}

platform::GlobalMemoryHandle HostedStoredData(wxWindow*)
{
    platform::GlobalMemoryHandle block = platform::AllocGlobalMemory(3);
    std::memcpy(platform::LockGlobalMemory(block), "new", 3);
    platform::UnlockGlobalMemory(block);
    return block;
}

rtabi::UnitOperation HostedInterface(std::int32_t request)
{
    switch (request) {
    case rtabi::kRequestCreateUnit: return reinterpret_cast<rtabi::UnitOperation>(&HostedCreate);
    case rtabi::kRequestWriteProperty: return reinterpret_cast<rtabi::UnitOperation>(&HostedWrite);
    case rtabi::kRequestStoredData: return reinterpret_cast<rtabi::UnitOperation>(&HostedStoredData);
    case rtabi::kRequestReadProperty: return reinterpret_cast<rtabi::UnitOperation>(&HostedRead);
    default: return nullptr;
    }
}

std::int32_t HostedNotify(std::int32_t code, std::intptr_t p1, std::intptr_t)
{
    if (code == rtabi::NotifyHandOverCallback)
        g_hosted.callback = reinterpret_cast<rtabi::RuntimeNotifyCallback>(p1);
    return 0;
}

constexpr rtabi::PropertyRecord kHostedProperties[] = {
    {.type = rtabi::PropInt},  {.type = rtabi::PropInt},    {.type = rtabi::PropInt},
    {.type = rtabi::PropInt},  {.type = rtabi::PropText},   {.type = rtabi::PropBool},
    {.type = rtabi::PropBool}, {.type = rtabi::PropCursor}, {.type = rtabi::PropInt},
    {.type = rtabi::PropInt},
};
const rtabi::DataTypeRecord kHostedType = {
    .propertyCount = 10, .properties = kHostedProperties, .unitInterface = &HostedInterface};
const rtabi::LibraryInfoRecord kHostedLibrary = {
    .dataTypeCount = 1, .dataTypes = &kHostedType, .notify = &HostedNotify};
constexpr rtabi::UnitTypeId kHostedUnitType = 0x00040001;

// ---- the test window ----

struct Counters {
    int created = 0, clicks = 0, ticks = 0, hostedEvents = 0;
};
Counters g_count;

const std::string kTooltip = platform::Utf8ToGbk("降低透明度");
const std::string kCaption = "11:11";
const LogFontBlock kLabelFont =
    MakeLogFontBlock(LogFont{.height = -48}.Face(platform::Utf8ToGbk("微软雅黑")));
const std::uint8_t kStoredData[] = {'o', 'l', 'd'};

const PropertyValue kWindowValues[] = {
    {PropertyIndex{8}, TextValue("")},
    {PropertyIndex{9}, IntValue(2)},
    {PropertyIndex{10}, IntValue(static_cast<std::int32_t>(0xFF000000))},
    {PropertyIndex{18}, IntValue(1)},
    {PropertyIndex{22}, BoolValue(true)},
    {PropertyIndex{26}, BoolValue(false)},
    {PropertyIndex{27}, BoolValue(true)},
};
const PropertyValue kButtonValues[] = {
    {PropertyIndex{8}, IntValue(0)},
    {PropertyIndex{24}, IntValue(kFaceColour)},
    {PropertyIndex{25}, IntValue(kFaceColour)},
    {PropertyIndex{26}, IntValue(kFaceColour)},
    {PropertyIndex{27}, IntValue(kFaceColour)},
    {PropertyIndex{28}, IntValue(kFaceColour)},
    {PropertyIndex{29}, IntValue(kFaceColour)},
    {PropertyIndex{33}, TextValue(kTooltip.c_str())},
};
const PropertyValue kLabelValues[] = {
    {PropertyIndex{8}, TextValue(kCaption.c_str())},
    {PropertyIndex{15}, ByteDataValue(kLabelFont.Address())},
    {PropertyIndex{16}, IntValue(0)},
    {PropertyIndex{24}, IntValue(1)},
    {PropertyIndex{25}, BoolValue(false)},
    {PropertyIndex{26}, IntValue(1)},
};
const PropertyValue kLowerLabelValues[] = {{PropertyIndex{17}, IntValue(0x0000FF)}};  // red
const PropertyValue kTimerValues[] = {{PropertyIndex{8}, IntValue(0)}};

const UnitTemplate kUnits[] = {
    {.id = kButton,
     .type = kImageButtonUnitType,
     .left = 56,
     .top = 112,
     .width = 56,
     .height = 40,
     .flags = kUnitVisible | kUnitTabStop,
     .properties = kButtonValues},
    {.id = kLabel,
     .type = kLabelUnitType,
     .left = 112,
     .top = 100,
     .width = 120,
     .height = 48,
     .flags = kUnitVisible,
     .properties = kLabelValues},
    // Overlaps the right edge of the label before it, which lies on top there.
    {.id = kLowerLabel,
     .type = kLabelUnitType,
     .left = 223,
     .top = 111,
     .width = 48,
     .height = 44,
     .flags = kUnitVisible,
     .properties = kLowerLabelValues},
    {.id = kHosted,
     .type = kHostedUnitType,
     .left = 10,
     .top = 20,
     .width = 30,
     .height = 40,
     .flags = kUnitVisible | kUnitTabStop,
     .storedData = kStoredData},
    {.id = kTimer,
     .type = 0x00010020,
     .left = 272,
     .top = 264,
     .width = 56,
     .height = 56,
     .flags = 0,
     .properties = kTimerValues},
    {.id = kPictureBox,
     .type = 0x00010006,
     .left = 128,
     .top = 152,
     .width = 78,
     .height = 78,
     .flags = kUnitVisible},
};

const EventBinding kBindings[] = {
    {.unit = kWindowUnit, .event = 0, .handler = [] { ++g_count.created; }},
    {.unit = kButton, .event = 0, .handler = [] { ++g_count.clicks; }},
    {.unit = kTimer, .event = 0, .handler = [] { ++g_count.ticks; }},
    {.unit = kHosted, .event = 1, .handler = [] { ++g_count.hostedEvents; }},
};

const WindowTemplate kTemplate = {
    .id = kWindow,
    .window = {.id = kWindowUnit,
               .type = kWindowUnitType,
               .left = 50,
               .top = 50,
               .width = 340,
               .height = 341,
               .flags = kUnitVisible,
               .properties = kWindowValues},
    .units = kUnits,
    .bindings = kBindings,
};
const WindowTemplate* const kWindows[] = {&kTemplate};
const LibraryEntry kLibraries[] = {
    {"core", nullptr}, {"application", nullptr}, {"extended", nullptr}, {"hosted", &kHostedLibrary}};

class LoadedTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeState();
        InstallGuiRuntime();
        g_count = {};
        g_hosted = {};
        SetProgram({.libraries = kLibraries, .windows = kWindows});
        RuntimeInit();
        LoadStartWindow(kWindow);
        m_frame = FrameOf(FindUnit(kWindow, kWindowUnit)->unit->Window());
        ASSERT_NE(m_frame, nullptr);
        testing::PumpUntil([&] { return m_frame->IsShownOnScreen(); });
        testing::PumpFor(100);
    }

    void TearDown() override
    {
        if (FindWindow(kWindow) != nullptr)
            m_frame->Destroy();
        testing::PumpFor(20);
        ResetRuntimeState();
    }

    wxWindow* UnitWindow(rtabi::UnitId unit) { return FindUnit(kWindow, unit)->unit->Window(); }

    std::int32_t ReadInt(rtabi::UnitId unit, PropertyIndex index)
    {
        return IntOf(ReadUnitProperty(kWindow, unit, index, -1));
    }

    TemplateFrame* m_frame = nullptr;
};

TEST_F(LoadedTemplate, WindowIsCentredWithItsFrameAndCreatedEventAfterLoading)
{
    // (800 - 340) / 2, (600 - 341) / 2 on the 800 x 600 test screen.
    EXPECT_EQ(m_frame->GetScreenPosition(), wxPoint(230, 129));
    EXPECT_EQ(m_frame->GetSize(), wxSize(340, 341));
    EXPECT_EQ(ReadInt(kWindowUnit, PropertyIndex{0}), 230);
    EXPECT_EQ(ReadInt(kWindowUnit, PropertyIndex{1}), 129);
    // The client area is the window less a 3-pixel dialog frame; units lie in it.
    EXPECT_EQ(m_frame->Client().GetRect(), wxRect(3, 3, 334, 335));
    EXPECT_EQ(UnitWindow(kLabel)->GetScreenPosition(), wxPoint(230 + 3 + 112, 129 + 3 + 100));
    EXPECT_EQ(ReadInt(kLabel, PropertyIndex{2}), 120);
    EXPECT_EQ(g_count.created, 1);
    // Stored-only values read back as written.
    EXPECT_EQ(ReadInt(kWindowUnit, PropertyIndex{18}), 1);
    EXPECT_EQ(ReadInt(kWindowUnit, PropertyIndex{27}), 1);
}

// The colour the screen shows at a point, as the X server has it now: the toolkit's screen DC
// can give back an earlier picture of a window whose pixels changed by other means than its own
// drawing.
wxColour ScreenColourAt(wxPoint point)
{
    Display* display = gdk_x11_get_default_xdisplay();
    XSync(display, False);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), point.x, point.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return wxNullColour;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const auto channel = [pixel](unsigned long mask) {
        return static_cast<unsigned char>((pixel & mask) >> std::countr_zero(mask));
    };
    const wxColour colour(channel(visual->red_mask), channel(visual->green_mask), channel(visual->blue_mask));
    XDestroyImage(image);
    return colour;
}

TEST_F(LoadedTemplate, UnitsEarlierInTheTemplateLieOnTop)
{
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{17}, -1, IntValue(kFaceColour));
    testing::PumpFor(150);
    const wxPoint client = m_frame->Client().GetScreenPosition();
    EXPECT_EQ(ScreenColourAt(client + wxPoint(226, 140)), wxColour(223, 230, 240));  // the overlap
    EXPECT_EQ(ScreenColourAt(client + wxPoint(260, 140)), wxColour(255, 0, 0));      // the lower one
}

TEST_F(LoadedTemplate, BackPictureIsBlendedOverTheBackgroundScaledDownAndCentred)
{
    // 668 x 334, twice as wide as the 334 x 335 client area: drawn at half size, 334 x 167, at
    // (0, 84). Left half opaque red, right half blue at alpha 128.
    std::vector<testing::Rgba> pixels;
    for (int y = 0; y < 334; ++y)
        for (int x = 0; x < 668; ++x)
            pixels.push_back(x < 334 ? testing::Rgba{255, 0, 0, 255} : testing::Rgba{0, 0, 255, 128});
    void* picture = NewByteData(testing::MakePng(668, 334, pixels));
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{10}, -1, IntValue(0x00FF00));  // green
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{12}, -1, IntValue(2));
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{11}, -1, ByteDataValue(picture));
    RuntimeFree(picture);  // the window keeps its own copy
    testing::PumpFor(150);

    const wxPoint client = m_frame->Client().GetScreenPosition();
    const struct {
        const char* where;
        wxPoint at;  // in the client area, clear of every unit
        wxColour expected;
    } points[] = {
        {"above the picture", {300, 40}, {0, 255, 0}},
        {"opaque half", {20, 200}, {255, 0, 0}},
        {"translucent half", {300, 200}, {0, 127, 128}},
        {"last row of the picture", {300, 250}, {0, 127, 128}},
        {"below the picture", {300, 251}, {0, 255, 0}},
    };
    for (const auto& point : points)
        EXPECT_EQ(ScreenColourAt(client + point.at), point.expected) << point.where;
}

// As the template writes them: the picture first, then its mode, which moves the same picture.
TEST_F(LoadedTemplate, BackPictureModeWrittenAfterThePictureMovesIt)
{
    // 668 x 334 opaque red: at mode 0 drawn at its own size from the top left, at mode 2 at half
    // size, 334 x 167, from (0, 84).
    const std::vector<testing::Rgba> pixels(668 * 334, testing::Rgba{255, 0, 0, 255});
    void* picture = NewByteData(testing::MakePng(668, 334, pixels));
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{10}, -1, IntValue(0x00FF00));  // green
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{12}, -1, IntValue(0));
    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{11}, -1, ByteDataValue(picture));
    RuntimeFree(picture);
    testing::PumpFor(150);
    const wxPoint client = m_frame->Client().GetScreenPosition();
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 40)), wxColour(255, 0, 0));
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 300)), wxColour(255, 0, 0));

    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{12}, -1, IntValue(2));
    testing::PumpFor(150);
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 40)), wxColour(0, 255, 0));
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 200)), wxColour(255, 0, 0));
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 251)), wxColour(0, 255, 0));

    WriteUnitProperty(kWindow, kWindowUnit, PropertyIndex{12}, -1, IntValue(0));
    testing::PumpFor(150);
    EXPECT_EQ(ScreenColourAt(client + wxPoint(300, 300)), wxColour(255, 0, 0));
}

TEST_F(LoadedTemplate, LabelTakesCaptionFontAndColourWrites)
{
    auto* label = dynamic_cast<LabelWindow*>(UnitWindow(kLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Look().caption, "11:11");
    EXPECT_EQ(label->Look().font.GetPixelSize().y, 48);
    EXPECT_EQ(label->Look().backColour, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    const std::string day = platform::Utf8ToGbk("周五 02-10");
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{8}, -1, TextValue(day.c_str()));
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{17}, -1, IntValue(kFaceColour));
    EXPECT_EQ(label->Look().caption, wxString::FromUTF8("周五 02-10"));
    EXPECT_EQ(label->Look().backColour, wxColour(223, 230, 240));
    const rtabi::TypedValue caption = ReadUnitProperty(kWindow, kLabel, PropertyIndex{8}, -1);
    EXPECT_EQ(TextView(TextOf(caption)), day);
    RuntimeFree(TextOf(caption));

    // A negative width is shown as none.
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{2}, -1, IntValue(-5));
    EXPECT_EQ(label->GetSize().x, 0);
}

TEST_F(LoadedTemplate, TimerTicksEveryIntervalStopsAtZeroAndKeepsItsPhaseOnTheSameValue)
{
    EXPECT_EQ(g_count.ticks, 0);  // interval 0 in the template: stopped
    WriteUnitProperty(kWindow, kTimer, PropertyIndex{8}, -1, IntValue(50));
    testing::PumpFor(420);
    EXPECT_GE(g_count.ticks, 4);
    EXPECT_LE(g_count.ticks, 9);

    WriteUnitProperty(kWindow, kTimer, PropertyIndex{8}, -1, IntValue(0));
    int ticks = g_count.ticks;
    testing::PumpFor(200);
    EXPECT_EQ(g_count.ticks, ticks);

    WriteUnitProperty(kWindow, kTimer, PropertyIndex{8}, -1, IntValue(-5));  // counts as 0
    EXPECT_EQ(ReadInt(kTimer, PropertyIndex{8}), 0);
    testing::PumpFor(150);
    EXPECT_EQ(g_count.ticks, ticks);

    // Writing the running interval again does not restart it: the tick due at 600 ms comes (a
    // restarted timer would tick at 900 ms only).
    WriteUnitProperty(kWindow, kTimer, PropertyIndex{8}, -1, IntValue(600));
    testing::PumpFor(300);
    WriteUnitProperty(kWindow, kTimer, PropertyIndex{8}, -1, IntValue(600));
    testing::PumpFor(460);
    EXPECT_EQ(g_count.ticks, ticks + 1);
}

// Presses the left button at a screen point, moves by (dx, dy) in steps and releases it.
void DragAt(wxPoint start, int dx, int dy)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(start);
    testing::PumpFor(50);
    mouse.MouseDown();
    testing::PumpFor(50);
    for (int step = 1; step <= 4; ++step) {
        mouse.MouseMove(start + wxPoint(dx * step / 4, dy * step / 4));
        testing::PumpFor(40);
    }
    mouse.MouseUp();
    testing::PumpFor(100);
}

TEST_F(LoadedTemplate, PressesMoveTheWindowExceptOnTheImageButtonWhichClicks)
{
    // A press on a label, on the picture box or on the window's own surface moves the window,
    // the second press of a double click too.
    const struct {
        const char* where;
        wxPoint offset;  // from the window's top-left corner
        wxPoint by;
        bool clickedJustBefore = false;
    } drags[] = {
        {"label", UnitWindow(kLabel)->GetPosition() + wxPoint(3 + 60, 3 + 24), {40, 30}},
        {"picture box", UnitWindow(kPictureBox)->GetPosition() + wxPoint(3 + 39, 3 + 39), {-25, 10}},
        {"surface", {3 + 300, 3 + 300}, {0, -20}},
        {"surface, second press", {3 + 300, 3 + 250}, {15, 10}, true},
        {"label, second press",
         UnitWindow(kLabel)->GetPosition() + wxPoint(3 + 30, 3 + 24),
         {-15, -10},
         true},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.where);
        const wxPoint start = m_frame->GetScreenPosition();
        if (drag.clickedJustBefore) {
            wxUIActionSimulator mouse;
            mouse.MouseMove(start + drag.offset);
            testing::PumpFor(50);
            mouse.MouseClick();
        }
        DragAt(start + drag.offset, drag.by.x, drag.by.y);
        EXPECT_EQ(m_frame->GetScreenPosition(), start + drag.by);
    }

    const wxPoint moved = m_frame->GetScreenPosition();
    const wxPoint button = UnitWindow(kButton)->GetScreenRect().GetPosition() + wxPoint(28, 20);
    DragAt(button, 30, 0);  // released outside: no click, no move
    EXPECT_EQ(m_frame->GetScreenPosition(), moved);
    EXPECT_EQ(g_count.clicks, 0);

    wxUIActionSimulator mouse;
    mouse.MouseMove(button);
    testing::PumpFor(50);
    mouse.MouseClick();
    testing::PumpUntil([] { return g_count.clicks == 1; }, 1000);
    EXPECT_EQ(g_count.clicks, 1);
    EXPECT_EQ(m_frame->GetScreenPosition(), moved);
}

TEST_F(LoadedTemplate, LabelRepaintsOnlyWhenItsLookOnScreenChanges)
{
    auto* label = dynamic_cast<LabelWindow*>(UnitWindow(kLabel));
    auto* lower = dynamic_cast<LabelWindow*>(UnitWindow(kLowerLabel));
    ASSERT_TRUE(label != nullptr && lower != nullptr);
    EXPECT_TRUE(label->DrawsOnItsOwnSurface());
    const std::string other = platform::Utf8ToGbk("23:59");
    const struct {
        const char* what;
        std::vector<const char*> captions;  // written one after another, with no loop between
        bool repainted;
    } cases[] = {
        {"the same caption again", {kCaption.c_str()}, false},
        {"another caption and back", {other.c_str(), kCaption.c_str()}, false},
        {"another caption", {other.c_str()}, true},
        {"the first caption back", {kCaption.c_str()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = label->PaintCount();
        for (const char* caption : c.captions)
            WriteUnitProperty(kWindow, kLabel, PropertyIndex{8}, -1, TextValue(caption));
        testing::PumpFor(100);
        EXPECT_EQ(label->PaintCount() > before, c.repainted);
    }

    // A new caption of the label below it repaints that label and leaves the one on top as it
    // was, over the part they share.
    const std::uint64_t before = label->PaintCount(), lowerBefore = lower->PaintCount();
    const wxPoint client = m_frame->Client().GetScreenPosition();
    const wxColour overlap = ScreenColourAt(client + wxPoint(226, 140));
    WriteUnitProperty(kWindow, kLowerLabel, PropertyIndex{8}, -1, TextValue("59"));
    testing::PumpFor(100);
    EXPECT_GT(lower->PaintCount(), lowerBefore);
    EXPECT_EQ(label->PaintCount(), before);
    EXPECT_EQ(ScreenColourAt(client + wxPoint(226, 140)), overlap);
}

// The pixels of a screen rectangle as the X server has them now.
wxImage ScreenImage(const wxRect& rect)
{
    Display* display = gdk_x11_get_default_xdisplay();
    XSync(display, False);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                  static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    wxImage pixels(rect.width, rect.height);
    if (image == nullptr)
        return pixels;
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto channel = [pixel](unsigned long mask) {
                return static_cast<unsigned char>((pixel & mask) >> std::countr_zero(mask));
            };
            pixels.SetRGB(x, y, channel(visual->red_mask), channel(visual->green_mask),
                          channel(visual->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

TEST_F(LoadedTemplate, LabelOnItsOwnSurfaceShowsWhatTheToolkitWouldPaint)
{
    auto* label = dynamic_cast<LabelWindow*>(UnitWindow(kLabel));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->DrawsOnItsOwnSurface());
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{17}, -1, IntValue(kFaceColour));
    const std::string day = platform::Utf8ToGbk("周五 02-10");
    WriteUnitProperty(kWindow, kLabel, PropertyIndex{8}, -1, TextValue(day.c_str()));
    testing::PumpFor(100);
    const wxRect rect(label->GetScreenPosition(), label->GetSize());
    const wxImage own = ScreenImage(rect);

    // The same look painted by the toolkit onto the window, with the label's own surface out of
    // the way: the label's window hidden, its drawing put where it stood.
    label->Hide();
    testing::PumpFor(50);
    {
        wxClientDC dc(&m_frame->Client());
        dc.SetDeviceOrigin(label->GetPosition().x, label->GetPosition().y);
        label->Draw(dc);
    }
    testing::PumpFor(20);
    const wxImage painted = ScreenImage(rect);
    label->Show();
    ASSERT_EQ(own.GetSize(), painted.GetSize());
    // The lower label's own window lies over the window's surface where the two labels overlap.
    const wxRect lower(UnitWindow(kLowerLabel)->GetScreenPosition() - rect.GetPosition(),
                       UnitWindow(kLowerLabel)->GetSize());
    int differing = 0;
    for (int y = 0; y < own.GetHeight(); ++y)
        for (int x = 0; x < own.GetWidth(); ++x)
            if (!lower.Contains(x, y) &&
                (own.GetRed(x, y) != painted.GetRed(x, y) || own.GetGreen(x, y) != painted.GetGreen(x, y) ||
                 own.GetBlue(x, y) != painted.GetBlue(x, y)))
                ++differing;
    EXPECT_EQ(differing, 0);
    // And the caption is there at all: dark pixels on the face colour.
    int dark = 0;
    for (int y = 0; y < own.GetHeight(); ++y)
        for (int x = 0; x < own.GetWidth(); ++x)
            dark += own.GetRed(x, y) + own.GetGreen(x, y) + own.GetBlue(x, y) < 3 * 128 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(LoadedTemplate, PictureBoxFramesReachTheScreenAndPressesOnItStillMoveTheWindow)
{
    auto* box = dynamic_cast<PictureBoxWindow*>(UnitWindow(kPictureBox));
    ASSERT_NE(box, nullptr);
    // Three frames in red, green and blue, stretched to the whole box; the test steps them.
    const testing::GifAnimation animation = testing::ThreeColourAnimation(6, 6);
    WriteUnitProperty(kWindow, kPictureBox, PropertyIndex{11}, -1, IntValue(1));
    void* picture = NewByteData(testing::MakeGif(animation));
    WriteUnitProperty(kWindow, kPictureBox, PropertyIndex{10}, -1, ByteDataValue(picture));
    RuntimeFree(picture);
    testing::PumpFor(150);
    EXPECT_TRUE(box->ShowsNativeFrames());

    const wxColour colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const wxPoint centre = box->GetScreenPosition() + wxPoint(39, 39);
    const wxPoint corner = box->GetScreenPosition() + wxPoint(77, 77);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE("frame " + std::to_string(box->FrameIndex()));
        EXPECT_EQ(ScreenColourAt(centre), colours[box->FrameIndex()]);
        EXPECT_EQ(ScreenColourAt(corner), colours[box->FrameIndex()]);
        // Drawn through wx, the frame comes back from the server as it is shown.
        wxBitmap drawn(78, 78, 24);
        {
            wxMemoryDC dc(drawn);
            box->Draw(dc);
        }
        const wxImage image = drawn.ConvertToImage();
        EXPECT_EQ(wxColour(image.GetRed(77, 77), image.GetGreen(77, 77), image.GetBlue(77, 77)),
                  colours[box->FrameIndex()]);
        box->Advance();
    }
    // A repaint of the whole window leaves the frame on top of it.
    m_frame->Refresh();
    m_frame->Update();
    testing::PumpFor(50);
    EXPECT_EQ(ScreenColourAt(centre), colours[box->FrameIndex()]);
    // Hidden, the box shows the window's surface beside it; shown again, its frame.
    const wxColour surface = ScreenColourAt(centre - wxPoint(49, 0));
    box->Hide();
    testing::PumpFor(50);
    EXPECT_EQ(ScreenColourAt(centre), surface);
    box->Show();
    testing::PumpFor(50);
    EXPECT_EQ(ScreenColourAt(centre), colours[box->FrameIndex()]);

    const wxPoint start = m_frame->GetScreenPosition();
    DragAt(centre, 20, 10);
    EXPECT_EQ(m_frame->GetScreenPosition(), start + wxPoint(20, 10));
}

std::string FirstLineOf(const std::string& command);

// How many windows of the screen are mapped.
int MappedWindowCount()
{
    const std::string count =
        FirstLineOf("timeout 5 xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l");
    return count.empty() ? -1 : std::stoi(count);
}

TEST_F(LoadedTemplate, ImageButtonShowsItsTooltipWhileTheMouseRestsOnIt)
{
    EXPECT_EQ(UnitWindow(kButton)->GetToolTipText(), wxString::FromUTF8("降低透明度"));
    // The tooltip is a window of its own (with a child window) that appears after the pointer has
    // rested a while and goes when the pointer leaves.
    const int before = MappedWindowCount();
    wxUIActionSimulator mouse;
    mouse.MouseMove(UnitWindow(kButton)->GetScreenRect().GetPosition() + wxPoint(20, 20));
    EXPECT_TRUE(testing::PumpUntil([&] { return MappedWindowCount() > before; }, 4000));
    mouse.MouseMove(m_frame->GetScreenPosition() + wxPoint(300, 300));
    EXPECT_TRUE(testing::PumpUntil([&] { return MappedWindowCount() == before; }, 4000));

    const std::string other = platform::Utf8ToGbk("提高");
    WriteUnitProperty(kWindow, kButton, PropertyIndex{33}, -1, TextValue(other.c_str()));
    EXPECT_EQ(UnitWindow(kButton)->GetToolTipText(), wxString::FromUTF8("提高"));
    WriteUnitProperty(kWindow, kButton, PropertyIndex{33}, -1, TextValue(""));
    EXPECT_TRUE(UnitWindow(kButton)->GetToolTipText().empty());
}

// The caption is drawn in the font property's font, whether the font was written before the
// button had a caption or after.
TEST_F(LoadedTemplate, ImageButtonCaptionTakesTheFontWrittenBeforeOrAfterIt)
{
    auto* button = dynamic_cast<ImageButtonWindow*>(UnitWindow(kButton));
    ASSERT_NE(button, nullptr);
    const auto fontOf = [](const LogFont& record) {
        return platform::FontFromRecord(record).GetNativeFontInfoDesc();
    };
    const LogFont large = LogFont{.height = -48}.Face(platform::Utf8ToGbk("微软雅黑"));
    const LogFontBlock small = MakeLogFontBlock(LogFont{.height = -20}.Face("DejaVu Serif"));

    WriteUnitProperty(kWindow, kButton, PropertyIndex{21}, -1, ByteDataValue(kLabelFont.Address()));
    WriteUnitProperty(kWindow, kButton, PropertyIndex{22}, -1, TextValue("Ab"));
    EXPECT_EQ(button->Look().caption, "Ab");
    EXPECT_EQ(button->Look().font.GetNativeFontInfoDesc(), fontOf(large));

    WriteUnitProperty(kWindow, kButton, PropertyIndex{21}, -1, ByteDataValue(small.Address()));
    EXPECT_EQ(button->Look().font.GetNativeFontInfoDesc(),
              fontOf(LogFont{.height = -20}.Face("DejaVu Serif")));
}

TEST_F(LoadedTemplate, EscClosesTheWindowAndTheRuntimeForgetsIt)
{
    UnitWindow(kButton)->SetFocus();
    testing::PumpFor(50);
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(testing::PumpUntil([] { return FindWindow(kWindow) == nullptr; }, 2000));
    EXPECT_TRUE(LoadedWindows().empty());
}

TEST_F(LoadedTemplate, WindowCommandsGiveHandlesOpacityAndOutline)
{
    rtabi::TypedValue result;
    rtabi::TypedValue windowUnit = UnitValue(kWindowUnitType, kWindow, kWindowUnit);
    CallCommand(kCoreLibrary, kWindowHandleOf, &result, 1, &windowUnit);
    const std::int32_t handle = IntOf(result);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(WindowOfHandle(handle), m_frame);
    CallCommand(kCoreLibrary, kWindowHandleOf, &result, 1, &windowUnit);
    EXPECT_EQ(IntOf(result), handle);  // the same window keeps its handle
    rtabi::TypedValue timer = UnitValue(0x00010020, kWindow, kTimer);
    CallCommand(kCoreLibrary, kWindowHandleOf, &result, 1, &timer);
    EXPECT_EQ(IntOf(result), 0);

    // Opacity: not layered before the first call; a level outside 0..255 or missing counts as 255.
    EXPECT_EQ(WindowOpacityProperty(*m_frame), -1);
    const struct {
        std::int32_t count, level;
        std::int64_t property;
    } levels[] = {{2, 230, 0xE6E6E6E6}, {2, 30, 0x1E1E1E1E}, {2, 280, 0xFFFFFFFF},
                  {2, 5, 0x05050505},   {1, 0, 0xFFFFFFFF},  {2, -1, 0xFFFFFFFF}};
    for (const auto& l : levels) {
        rtabi::TypedValue args[2] = {IntValue(handle), IntValue(l.level)};
        CallCommand(kApplicationInterfaceLibrary, kSetWindowTransparency, &result, l.count, args);
        testing::PumpFor(20);
        EXPECT_EQ(WindowOpacityProperty(*m_frame), l.property) << l.count << " " << l.level;
    }
    rtabi::TypedValue unknown[2] = {IntValue(handle + 100), IntValue(10)};
    CallCommand(kApplicationInterfaceLibrary, kSetWindowTransparency, &result, 2, unknown);
    EXPECT_EQ(WindowOpacityProperty(*m_frame), 0xFFFFFFFF);

    // Outline: a picture with a kept square gives true and leaves only the square to press;
    // bytes that are no picture give false and leave it so; a picture wholly of the key colour
    // leaves nothing. (105, 195) of the window is bare client area inside the square, (50, 50)
    // bare client area outside it.
    int presses = 0;
    m_frame->Client().Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++presses;
        event.Skip();
    });
    const auto shown = [&](wxPoint at) {
        const int before = presses;
        wxUIActionSimulator mouse;
        mouse.MouseMove(m_frame->GetScreenPosition() + at);
        testing::PumpFor(50);
        mouse.MouseClick();
        testing::PumpFor(100);
        return presses > before;
    };
    ASSERT_TRUE(shown({105, 195}));
    ASSERT_TRUE(shown({50, 50}));
    const auto shape = [&](const std::vector<std::uint8_t>& bytes) {
        void* picture = NewByteData(bytes);
        rtabi::TypedValue shapeArgs[3] = {windowUnit, ByteDataValue(picture), IntValue(0xFFFFFF)};
        rtabi::TypedValue shaped;
        CallCommand(kCoreLibrary, kSetWindowShapeFromPicture, &shaped, 3, shapeArgs);
        RuntimeFree(picture);
        EXPECT_EQ(shaped.type, rtabi::kValueBool);
        return shaped.low == 1;
    };
    std::vector<testing::Rgba> pixels(340 * 341, {255, 255, 255, 255});
    const std::vector<std::uint8_t> allKey = testing::MakePng(340, 341, pixels);
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 200; ++x)
            pixels[static_cast<std::size_t>(y * 340 + x)] = {68, 68, 68, 255};
    EXPECT_TRUE(shape(testing::MakePng(340, 341, pixels)));
    EXPECT_TRUE(shown({105, 195}));
    EXPECT_FALSE(shown({50, 50}));
    EXPECT_FALSE(shape({1, 2, 3, 4}));
    EXPECT_TRUE(shown({105, 195}));
    EXPECT_TRUE(shape(allKey));
    EXPECT_FALSE(shown({105, 195}));
    // A later outline replaces the empty one.
    EXPECT_TRUE(shape(testing::MakePng(340, 341, pixels)));
    EXPECT_TRUE(shown({105, 195}));
}

TEST_F(LoadedTemplate, HostedUnitGetsItsCreationArgumentsAndAnswersThroughItsRequests)
{
    ASSERT_NE(g_hosted.callback, nullptr);
    EXPECT_EQ(g_hosted.creates, 1);
    EXPECT_EQ(g_hosted.data, (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(g_hosted.parent, FindUnit(kWindow, kWindowUnit)->unit->Window());
    EXPECT_EQ(g_hosted.parent, &m_frame->Client());
    EXPECT_EQ(g_hosted.controlId, 4);
    EXPECT_NE(g_hosted.style & rtabi::kUnitStyleTabStop, 0u);
    EXPECT_EQ(g_hosted.zeros, 0);
    EXPECT_EQ(wxRect(g_hosted.left, g_hosted.top, g_hosted.width, g_hosted.height), wxRect(10, 20, 30, 40));
    EXPECT_EQ(g_hosted.windowId, kWindow);
    EXPECT_EQ(g_hosted.unitId, kHosted);

    // Common properties through the unit's window; its own through requests 6 and 4.
    EXPECT_EQ(ReadInt(kHosted, PropertyIndex{0}), 10);
    EXPECT_EQ(ReadInt(kHosted, PropertyIndex{3}), 40);
    EXPECT_TRUE(UnitWindow(kHosted)->IsShown());
    WriteUnitProperty(kWindow, kHosted, PropertyIndex{0}, -1, IntValue(15));
    EXPECT_EQ(UnitWindow(kHosted)->GetPosition().x, 15);
    EXPECT_EQ(ReadInt(kHosted, PropertyIndex{8}), 42);
    WriteUnitProperty(kWindow, kHosted, PropertyIndex{8}, -1, IntValue(7));
    EXPECT_EQ(g_hosted.written, 7u);
    EXPECT_EQ(g_hosted.creates, 1);

    // An event raised through the callback runs the bound handler before the call returns.
    rtabi::EventNotifyRecord record{.windowId = kWindow, .unitId = kHosted, .eventIndex = 1};
    g_hosted.callback(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&record), 0);
    EXPECT_EQ(g_count.hostedEvents, 1);

    // A write answered with 1 re-creates the unit from its stored data.
    WriteUnitProperty(kWindow, kHosted, PropertyIndex{9}, -1, IntValue(1));
    EXPECT_EQ(g_hosted.creates, 2);
    EXPECT_EQ(g_hosted.data, (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(g_hosted.parent, &m_frame->Client());
}

// A window whose last unit is of a type nobody registered cannot be loaded: its frame and the
// units made before the failure go with it, none left behind as a hidden top-level window.
TEST(WindowLoadFailure, LeavesNoFrameBehind)
{
    const UnitTemplate units[] = {
        {.id = kLabel,
         .type = kLabelUnitType,
         .left = 10,
         .top = 10,
         .width = 50,
         .height = 20,
         .flags = kUnitVisible},
        {.id = kPictureBox,
         .type = 0x00010006,
         .left = 10,
         .top = 40,
         .width = 20,
         .height = 20,
         .flags = kUnitVisible},
        {.id = kButton,
         .type = 0x00090009,
         .left = 10,
         .top = 70,
         .width = 20,
         .height = 20,
         .flags = kUnitVisible},
    };
    const WindowTemplate broken = {
        .id = kWindow,
        .window =
            {.id = kWindowUnit, .type = kWindowUnitType, .width = 100, .height = 100, .flags = kUnitVisible},
        .units = units,
    };
    const WindowTemplate* const windows[] = {&broken};
    ResetRuntimeState();
    InstallGuiRuntime();
    SetProgram({.libraries = {}, .windows = windows});
    RuntimeInit();

    const auto liveFrames = [] {
        int count = 0;
        for (const wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<const TemplateFrame*>(window) != nullptr &&
                !wxTheApp->IsScheduledForDestruction(const_cast<wxWindow*>(window)))
                ++count;
        return count;
    };
    const int before = liveFrames();
    EXPECT_FALSE(LoadWindow(kWindow));
    EXPECT_EQ(FindWindow(kWindow), nullptr);
    EXPECT_EQ(liveFrames(), before);
    ResetRuntimeState();
}

// Runs a shell command and gives its first line of output, without the line end.
std::string FirstLineOf(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The X window of a mapped window named `name`, or "" after about five seconds. Names are
// compared whole, outside xdotool's patterns, which do not match every UTF-8 name.
std::string MappedWindowNamed(const std::string& name)
{
    const std::string search =
        "for w in $(timeout 5 xdotool search --onlyvisible --name '.*' 2>/dev/null); do "
        "[ \"$(timeout 5 xdotool getwindowname $w 2>/dev/null)\" = '" +
        name + "' ] && echo $w; done";
    std::string window;
    for (int attempt = 0; attempt < 50 && window.empty(); ++attempt) {
        window = FirstLineOf(search);
        if (window.empty())
            testing::PumpFor(100);
    }
    return window;
}

// The small program of runtime_esc_program: its window closes on Esc, and the process ends with
// exit code 0 after its clean-up has run.
TEST(RuntimeProgram, EscClosesTheWindowAndTheProcessExitsWithZero)
{
    const std::string command = std::string("timeout 30 ") + RUNTIME_ESC_PROGRAM;
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child), nullptr);
    EXPECT_STREQ(line, "window shown\n");

    const std::string window = MappedWindowNamed("esc-window");
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(std::system(("timeout 10 xdotool windowfocus " + window + " sleep 0.2 key Escape").c_str()), 0);

    std::string rest;
    while (std::fgets(line, sizeof line, child) != nullptr)
        rest += line;
    const int status = pclose(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // not 124: timeout did not have to end it
    EXPECT_EQ(rest, "clean-up ran\n");
}

// A start window that cannot be loaded: the error box titled "错误" is shown, and once it is
// dismissed the process ends with exit code -1 without its clean-up, leaving the message on
// standard error.
TEST(RuntimeProgram, RuntimeErrorShowsItsBoxAndEndsWithMinusOne)
{
    const std::string command = std::string("timeout 30 ") + RUNTIME_ESC_PROGRAM + " --missing-window 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child), nullptr);
    EXPECT_STREQ(line, "错误: 运行时出错! 载入启动窗口失败\n");

    const std::string box = MappedWindowNamed("错误");
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(std::system(("timeout 10 xdotool windowfocus " + box + " sleep 0.2 key Return").c_str()), 0);
    std::string rest;
    while (std::fgets(line, sizeof line, child) != nullptr)
        rest += line;
    const int status = pclose(child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_EQ(rest.find("clean-up ran"), std::string::npos);
}

}  // namespace
}  // namespace runtime
