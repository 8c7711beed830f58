// The drawing object on real DCs: the defaults it gives, the state it puts back, the pen, brush and
// font replacements, nesting and the buffered mode.
#include "lunar/ui/buffered_dc.h"

#include "platform/gbk_text.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lunar {
namespace {

// A memory DC on a white bitmap, carrying a pen, brush, font, colours and background mode that no
// BufferedDC would choose, so that anything left behind shows.
class TargetDc {
public:
    TargetDc(int width = 40, int height = 40) : bitmap(width, height, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(10, 20, 30), 3, wxPENSTYLE_DOT));
        dc.SetBrush(wxBrush(wxColour(40, 50, 60), wxBRUSHSTYLE_CROSS_HATCH));
        dc.SetFont(wxFontInfo(wxSize(0, 21)).FaceName("DejaVu Serif").Italic());
        dc.SetTextForeground(wxColour(70, 80, 90));
        dc.SetTextBackground(wxColour(100, 110, 120));
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        // Read back from the DC after setting, so later comparisons use what the DC really holds
        // and not what was asked for.
        pen = dc.GetPen();
        brush = dc.GetBrush();
        font = dc.GetFont();
    }

    void ExpectUnchanged()
    {
        EXPECT_TRUE(dc.GetPen() == pen);
        EXPECT_TRUE(dc.GetBrush() == brush);
        EXPECT_TRUE(dc.GetFont() == font);
        EXPECT_EQ(dc.GetTextForeground(), wxColour(70, 80, 90));
        EXPECT_EQ(dc.GetTextBackground(), wxColour(100, 110, 120));
        EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
    }

    // The bitmap is taken out of the DC while it is converted and then selected again, so drawing
    // can go on afterwards. Each call converts the whole bitmap, which is fine for a few points
    // but slow for a full scan.
    wxColour Pixel(int x, int y)
    {
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // Declared before dc, so it is destroyed after it: the DC lets go of the bitmap before the
    // bitmap goes away.
    wxBitmap bitmap;
    wxMemoryDC dc;
    wxPen pen;
    wxBrush brush;
    wxFont font;
};

// Covers both ways of releasing: an explicit RemoveDC, followed by a second call and the
// destructor, and the destructor alone. In each case the pen, brush, font, colours and background
// mode of the target must be back as they were.
TEST(BufferedDC, AttachGivesTheDefaultsAndReleasePutsTheTargetBack)
{
    TargetDc target;
    {
        BufferedDC out(&target.dc);
        ASSERT_EQ(out.DrawingDc(), &target.dc);
        // The default colours come from the system settings, so they are read at run time; fixed
        // values would fail under another theme.
        const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        EXPECT_EQ(target.dc.GetPen().GetColour(), windowText);
        EXPECT_EQ(target.dc.GetPen().GetWidth(), 1);
        EXPECT_EQ(target.dc.GetPen().GetStyle(), wxPENSTYLE_SOLID);
        EXPECT_EQ(target.dc.GetBrush().GetColour(), window);
        EXPECT_EQ(target.dc.GetBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
        EXPECT_EQ(target.dc.GetBackgroundMode(), wxBRUSHSTYLE_TRANSPARENT);
        EXPECT_EQ(target.dc.GetTextBackground(), window);
        EXPECT_EQ(target.dc.GetTextForeground(), windowText);
        const FontDescription& font = out.GetFont()->Description();
        EXPECT_EQ(platform::GbkToUtf8(font.faceName), "宋体");
        // The negative height stands for a character height in pixels, so -12 shows up as a pixel
        // size of 12 on the DC below.
        EXPECT_EQ(font.height, -12);
        EXPECT_EQ(font.weight, 0);
        EXPECT_EQ(font.charSet, kDefaultCharset);
        EXPECT_EQ(target.dc.GetFont().GetPixelSize().GetHeight(), 12);

        // Colours are given as 0x00BBGGRR with red in the lowest byte: this is red, 0x0000FF00 is
        // green and 0x00FF0000 is blue.
        out.SetPen(0x000000FF, 2, kPenSolid);
        out.SetBrush(0x0000FF00, kBrushSolid, kHatchHorizontal);
        out.SetTextColour(0x00FF0000);
        // Filling also changes the DC's text background, so this gives the release one more thing
        // to put back.
        out.FillSolidRect(Rect{0, 0, 5, 5}, 0x00123456);
        out.RemoveDC();
        EXPECT_EQ(out.DrawingDc(), nullptr);
        target.ExpectUnchanged();
        out.RemoveDC();  // a second release does nothing
    }
    target.ExpectUnchanged();  // and neither does the destructor

    {
        BufferedDC out(&target.dc);
        out.SetPen(0x000000FF, 1, kPenSolid);
    }  // released by the destructor alone
    target.ExpectUnchanged();
    EXPECT_TRUE(target.dc.IsOk());  // the target is never closed
}

TEST(BufferedDC, MinusOneKeepsTheCurrentWidthStyleAndHatch)
{
    TargetDc target;
    BufferedDC out(&target.dc);
    out.SetPen(0x00000010, 3, kPenDot);
    // Only the colour changes here: the style stays dotted and the width stays 3 from the call
    // before. The DC must receive the merged pen too, which the colour and width checks confirm.
    out.SetPen(0x00000020, -1, kKeepPenStyle);
    EXPECT_EQ(out.GetPen().Description(), (PenDescription{kPenDot, 3, 0x00000020}));
    EXPECT_EQ(target.dc.GetPen().GetColour(), wxColour(0x20, 0, 0));
    EXPECT_EQ(target.dc.GetPen().GetWidth(), 3);
    out.SetPen(0x00000030, 1, kKeepPenStyle);
    EXPECT_EQ(out.GetPen().Description(), (PenDescription{kPenDot, 1, 0x00000030}));

    out.SetBrush(0x00001000, kBrushHatched, kHatchCross);
    out.SetBrush(0x00002000, kKeepBrushStyle, kKeepHatch);
    EXPECT_EQ(out.GetBrush().Description(), (BrushDescription{kBrushHatched, 0x00002000, kHatchCross}));
    EXPECT_EQ(target.dc.GetBrush().GetStyle(), wxBRUSHSTYLE_CROSS_HATCH);
    // A solid brush shows no hatch, but the description still carries the cross hatch, so a later
    // call that keeps the hatch can find it.
    out.SetBrush(0x00003000, kBrushSolid, kKeepHatch);
    EXPECT_EQ(out.GetBrush().Description(), (BrushDescription{kBrushSolid, 0x00003000, kHatchCross}));
    EXPECT_EQ(target.dc.GetBrush().GetStyle(), wxBRUSHSTYLE_SOLID);
    out.RemoveDC();
    target.ExpectUnchanged();
}

// Each replacement is checked twice: in the description the object keeps and in the font the
// target DC really uses.
TEST(BufferedDC, FontReplacements)
{
    TargetDc target;
    BufferedDC out(&target.dc);

    DrawingFont bold;
    FontDescription description = DefaultFontDescription();
    description.height = -17;
    description.weight = 700;
    bold.Create(description);
    out.SetFont(&bold);
    EXPECT_EQ(out.GetFont()->Description(), description);
    EXPECT_EQ(target.dc.GetFont().GetPixelSize().GetHeight(), 17);
    EXPECT_EQ(target.dc.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // Its own font handed back re-makes the same font.
    out.SetFont(out.GetFont());
    // Source and destination were the same object, so a SetFont that dropped the old font before
    // reading its description would lose it. The description, the handle and the native font must
    // all have survived.
    EXPECT_EQ(out.GetFont()->Description(), description);
    EXPECT_TRUE(out.GetFont()->HasHandle());
    EXPECT_EQ(target.dc.GetFont().GetNativeFontInfoDesc(), bold.Get().GetNativeFontInfoDesc());

    // No font, or a font object without a font made, gives the default font.
    out.SetFont(nullptr);
    EXPECT_EQ(out.GetFont()->Description(), DefaultFontDescription());
    // Puts the bold font back first. Without this step the default font would still be in place
    // from the nullptr call, and the check for the empty font would prove nothing.
    out.SetFont(&bold);
    DrawingFont empty;
    out.SetFont(&empty);
    EXPECT_EQ(out.GetFont()->Description(), DefaultFontDescription());
    EXPECT_EQ(target.dc.GetFont().GetPixelSize().GetHeight(), 12);
    out.RemoveDC();
    target.ExpectUnchanged();
}

TEST(BufferedDC, AnInnerObjectLeavesTheOuterOnesStateInPlace)
{
    TargetDc target;
    BufferedDC outer(&target.dc);
    outer.SetPen(0x000000FF, 1, kPenSolid);
    outer.SetBrush(0x0000FF00, kBrushSolid, kHatchHorizontal);
    outer.SetTextColour(0x00FF0000);
    // Copies of what the outer object has selected, taken before the inner one exists, to compare
    // with once it is gone.
    const wxPen outerPen = target.dc.GetPen();
    const wxBrush outerBrush = target.dc.GetBrush();
    const wxFont outerFont = target.dc.GetFont();
    {
        // The outer object is unbuffered, so its drawing DC is the target itself and both objects
        // work on one DC. The inner one has to save and restore the outer one's state, not the
        // target's first state, so objects must be released in reverse order of their creation.
        BufferedDC inner(outer.DrawingDc());
        inner.SetPen(0x00808080, 1, kPenSolid);
        inner.SetBrush(0x00404040, kBrushSolid, kHatchHorizontal);
        inner.SetTextColour(0x00202020);
        inner.SetFont(nullptr);
        inner.Rectangle(0, 0, 10, 10);
        inner.RemoveDC();
    }
    EXPECT_TRUE(target.dc.GetPen() == outerPen);
    EXPECT_TRUE(target.dc.GetBrush() == outerBrush);
    EXPECT_TRUE(target.dc.GetFont() == outerFont);
    // The outer text colour 0x00FF0000 is blue. The transparent background mode checked next is
    // also the outer object's; the target's own mode was solid.
    EXPECT_EQ(target.dc.GetTextForeground(), wxColour(0, 0, 255));
    EXPECT_EQ(target.dc.GetBackgroundMode(), wxBRUSHSTYLE_TRANSPARENT);
    // The outer one draws on with its own pen and brush.
    outer.Rectangle(20, 20, 30, 30);
    outer.RemoveDC();
    target.ExpectUnchanged();
    // The outer rectangle has its red outline at 20,20 and its green inside at 25,25. The inner
    // one left grey 0x80 = 128 on its edge and 0x40 = 64 inside, so each object drew with its own
    // pen and brush.
    EXPECT_EQ(target.Pixel(20, 20), wxColour(255, 0, 0));
    EXPECT_EQ(target.Pixel(25, 25), wxColour(0, 255, 0));
    EXPECT_EQ(target.Pixel(0, 0), wxColour(128, 128, 128));
    EXPECT_EQ(target.Pixel(5, 5), wxColour(64, 64, 64));
}

// Right and bottom edges are exclusive for rectangles and fills, and a line leaves out its end
// point. The pixels on both sides of these limits are checked, so an error of one pixel fails.
TEST(BufferedDC, RectanglesAndLinesCoverExactlyTheirPixels)
{
    TargetDc target;
    BufferedDC out(&target.dc);
    out.SetPen(0x00FF0000, 1, kPenSolid);                     // blue
    out.SetBrush(0x000000FF, kBrushSolid, kHatchHorizontal);  // red
    out.Rectangle(2, 2, 12, 12);                              // outline x, y 2..11
    out.MoveTo(0, 20);
    out.LineTo(30, 20);  // x 0..29
    out.MoveTo(5, 35);
    out.LineTo(5, 22);  // upwards: y 35..23
    // Covers x 20..24 and y 30..32. It comes without an outline, so its corner pixels have the
    // fill colour.
    out.FillSolidRect(Rect{20, 30, 25, 33}, 0x0000FF00);
    out.RemoveDC();

    const wxColour blue(0, 0, 255), red(255, 0, 0), white(255, 255, 255), green(0, 255, 0);
    struct Row {
        int x, y;
        wxColour colour;
    };
    // Many points stand on either side of an edge: 29,20 is the last pixel of the horizontal line
    // and 30,20 the end point it leaves out. For the upward line the same holds at 5,23 and 5,22.
    const Row rows[] = {
        {1, 1, white},   {2, 2, blue},    {11, 11, blue},  {12, 12, white}, {11, 5, blue},   {12, 5, white},
        {3, 3, red},     {10, 10, red},   {0, 20, blue},   {29, 20, blue},  {30, 20, white}, {0, 19, white},
        {0, 21, white},  {5, 35, blue},   {5, 23, blue},   {5, 22, white},  {4, 30, white},  {20, 30, green},
        {24, 32, green}, {25, 32, white}, {24, 33, white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(target.Pixel(row.x, row.y), row.colour);
    }
}

TEST(BufferedDC, TextIsPlacedInItsRectangleOnTheBackgroundMode)
{
    TargetDc target(60, 40);
    BufferedDC out(&target.dc);
    out.SetTextColour(0x00000000);
    // Transparent (the default): only glyphs are drawn, the box corner stays white.
    out.DrawText("WW", Rect{0, 0, 60, 20}, kTextLeft | kTextTop | kTextSingleLine);
    // Opaque: the text box is filled with the text background colour, here the last fill's.
    out.FillSolidRect(Rect{}, 0x0000FF00);
    // Set on the DC itself, because attaching made the background transparent and the text box
    // would stay invisible.
    out.DrawingDc()->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    out.DrawText("WW", Rect{0, 20, 60, 40}, kTextRight | kTextBottom | kTextSingleLine);
    out.RemoveDC();
    EXPECT_EQ(target.Pixel(0, 0), wxColour(255, 255, 255));
    EXPECT_EQ(target.Pixel(59, 39), wxColour(0, 255, 0));     // the box ends at the corner
    // Relies on "WW" being narrower than the 60 pixels of the rectangle.
    EXPECT_EQ(target.Pixel(0, 21), wxColour(255, 255, 255));  // right-aligned: the left is free
    target.ExpectUnchanged();
}

// Opaque text fills its text box with the text background, so the box shows where the text went:
// placed by the flags inside its rectangle, and cut off at the rectangle's edges.
TEST(BufferedDC, TextBoxesArePlacedByTheirFlagsAndClippedToTheirRectangle)
{
    const Rect area{10, 10, 110, 60};
    wxSize extent;
    {
        // Measures the text in the default font on a throwaway target. The expected boxes are
        // built from this size, so they hold whichever font the system supplies.
        TargetDc probe;
        BufferedDC out(&probe.dc);
        extent = out.DrawingDc()->GetTextExtent("WW");
    }
    const int w = extent.GetWidth();
    const int h = extent.GetHeight();
    // The placements below need text smaller than the area; otherwise the centred position would
    // start outside it and clipping would change every box.
    ASSERT_LT(w, area.Width());
    ASSERT_LT(h, area.Height());
    struct Row {
        const char* name;
        std::string text;
        Rect rect;
        unsigned format;
        Rect box;  // where the green box must be, right and bottom exclusive
    };
    // Half of the free space goes to the left, rounded down: in the 100 pixel wide area, text 21
    // wide starts at 10 + 79 / 2 = 49.
    const int midX = area.left + (area.Width() - w) / 2;
    const int midY = area.top + (area.Height() - h) / 2;
    // Two rows go beyond plain placement. Without the single-line flag kTextBottom has no effect
    // and the text stays at the top. The long text is larger than its 20 by 5 rectangle, so the
    // visible box is the rectangle itself.
    const std::vector<Row> rows = {
        {"left top", "WW", area, kTextLeft | kTextTop | kTextSingleLine, {10, 10, 10 + w, 10 + h}},
        {"centred",
         "WW",
         area,
         kTextCenter | kTextVCenter | kTextSingleLine,
         {midX, midY, midX + w, midY + h}},
        {"right bottom", "WW", area, kTextRight | kTextBottom | kTextSingleLine, {110 - w, 60 - h, 110, 60}},
        {"vertical flags need one line", "WW", area, kTextLeft | kTextBottom, {10, 10, 10 + w, 10 + h}},
        {"clipped",
         "WWWWWWWWWWWWWWWW",
         Rect{20, 20, 40, 25},
         kTextCenter | kTextVCenter | kTextSingleLine,
         {20, 20, 40, 25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TargetDc target(160, 80);
        BufferedDC out(&target.dc);
        // An empty rectangle paints nothing but still sets the text background, which is all that
        // is wanted here.
        out.FillSolidRect(Rect{}, 0x0000FF00);  // text background green
        out.DrawingDc()->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        out.DrawText(row.text, row.rect, row.format);
        out.RemoveDC();
        // Converts the bitmap once and scans the image, since calling Pixel for 160 * 80 = 12,800
        // points would convert it each time.
        target.dc.SelectObject(wxNullBitmap);
        const wxImage image = target.bitmap.ConvertToImage();
        // Starts inside out, so the first green pixel sets all four sides. If none is found the
        // box stays {160, 80, 0, 0} and matches no row.
        Rect box{160, 80, 0, 0};
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 160; ++x) {
                const bool green =
                    image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 0;
                if (!green)
                    continue;
                // The + 1 keeps right and bottom exclusive as in the expected boxes: a single
                // pixel at 10,10 gives {10, 10, 11, 11}.
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
        EXPECT_EQ(box, row.box) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(BufferedDC, WithoutATargetNothingIsAttached)
{
    // With a null target every call must simply pass, including the keep values, which refer back
    // to an earlier pen.
    BufferedDC none(nullptr);
    EXPECT_EQ(none.DrawingDc(), nullptr);
    none.SetPen(0x00FF0000, -1, kKeepPenStyle);
    none.Rectangle(0, 0, 5, 5);
    none.RemoveDC();

    // A DC that cannot draw: the defaults are made but selected nowhere.
    wxMemoryDC unusable;
    // A memory DC without a bitmap is not usable for drawing. The check makes sure of that, as the
    // rest of the test depends on it.
    ASSERT_FALSE(unusable.IsOk());
    BufferedDC detached(&unusable);
    EXPECT_EQ(detached.DrawingDc(), nullptr);
    // The pen and font still exist, so code that asks for them works as usual even though drawing
    // goes nowhere.
    EXPECT_TRUE(detached.GetPen().HasHandle());
    EXPECT_EQ(detached.GetFont()->Description(), DefaultFontDescription());
    detached.SetTextColour(0);
    detached.DrawText("x", Rect{0, 0, 5, 5}, kTextLeft);
}

TEST(BufferedDC, BufferedOnADcWithoutAWindowCopiesNothing)
{
    TargetDc target;
    {
        // Buffered mode takes its area from the window behind the DC, and a memory DC has none.
        // The area is therefore empty, yet there is a separate drawing DC, so the rectangle below
        // lands there and Flush has nothing to copy.
        BufferedDC out(&target.dc, Buffering::Buffered);
        ASSERT_NE(out.DrawingDc(), nullptr);
        EXPECT_NE(out.DrawingDc(), &target.dc);
        EXPECT_TRUE(out.Area().IsEmpty());
        out.SetBrush(0x000000FF, kBrushSolid, kHatchHorizontal);
        out.Rectangle(0, 0, 10, 10);
        out.Flush();
        out.RemoveDC();
    }
    target.ExpectUnchanged();
    EXPECT_EQ(target.Pixel(5, 5), wxColour(255, 255, 255));
}

// A shown window whose pixels can be read back (the test display has no compositor).
class ShownWindow {
public:
    // Gives the window known contents to test against: white everywhere, with a red square of 50
    // by 50 pixels in the top left corner.
    ShownWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "buffered", wxDefaultPosition, wxSize(200, 150));
        window = new wxWindow(frame, wxID_ANY);
        frame->Show();
        // About 100 ms of event handling lets the window appear and do its first painting.
        // Anything drawn before that could be painted over.
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxMilliSleep(5);
        }
        wxClientDC dc(window);
        // Without a pen the rectangles have no outline, so the white and red areas reach their
        // full size in one colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), window->GetClientSize());
        dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
        dc.DrawRectangle(0, 0, 50, 50);
    }
    // Deleting the frame also destroys its child window, so window must not be deleted separately.
    ~ShownWindow() { delete frame; }

    // Copies a single pixel from the window into a 1 by 1 bitmap, so it reports what is really on
    // screen and not what a buffer holds. The bitmap is taken out of the memory DC before it is
    // converted.
    wxColour Pixel(int x, int y)
    {
        wxBitmap bitmap(1, 1, 24);
        wxMemoryDC memory(bitmap);
        wxClientDC dc(window);
        memory.Blit(0, 0, 1, 1, &dc, x, y);
        memory.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    }

    wxFrame* frame;
    wxWindow* window;
};

// Reads the window after each step to tell drawing in the buffer from copying to the screen. The
// copy happens once, at Flush or, if there was none, at release.
TEST(BufferedDC, BufferedDrawsOffScreenAndCopiesOnFlushAndRelease)
{
    ShownWindow shown;
    const wxColour red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);
    wxClientDC client(shown.window);
    const wxSize size = shown.window->GetClientSize();
    // Kept to show later that the client DC has its own pen and brush again after a buffered
    // object was released.
    const wxPen pen = client.GetPen();
    const wxBrush brush = client.GetBrush();
    {
        BufferedDC out(&client, Buffering::Buffered);
        EXPECT_TRUE(out.IsBuffered());
        EXPECT_EQ(out.Area(), (Rect{0, 0, size.GetWidth(), size.GetHeight()}));
        ASSERT_NE(out.DrawingDc(), nullptr);
        EXPECT_NE(out.DrawingDc(), &client);
        // Pen and brush get the same colour, so every pixel of the rectangle is green, edge
        // included.
        out.SetPen(0x0000FF00, 1, kPenSolid);
        out.SetBrush(0x0000FF00, kBrushSolid, kHatchHorizontal);
        out.Rectangle(60, 60, 80, 80);
        EXPECT_EQ(shown.Pixel(70, 70), white);  // still off screen
        out.Flush();
        EXPECT_EQ(shown.Pixel(70, 70), green);
        // Nothing was drawn here through the buffer. A buffer that started blank would have wiped
        // out the red square when its whole area was copied.
        EXPECT_EQ(shown.Pixel(10, 10), red);  // the buffer started as a copy of the window
        out.SetBrush(0x00FF0000, kBrushSolid, kHatchHorizontal);
        out.SetPen(0x00FF0000, 1, kPenSolid);
        // Drawn after the flush, so it stays in the buffer and is lost at release. To show further
        // drawing, a caller needs another Flush.
        out.Rectangle(90, 90, 100, 100);
        out.RemoveDC();  // flushed once already: no second copy
    }
    EXPECT_EQ(shown.Pixel(95, 95), white);
    EXPECT_TRUE(client.GetPen() == pen);
    EXPECT_TRUE(client.GetBrush() == brush);

    {
        BufferedDC out(&client, Buffering::Buffered);
        out.SetBrush(0x00FF0000, kBrushSolid, kHatchHorizontal);
        out.Rectangle(90, 90, 100, 100);
        // The rectangle exists only in the buffer at this point; the check after the block sees it
        // arrive through the destructor.
        EXPECT_EQ(shown.Pixel(95, 95), white);
    }  // released unflushed: copied now
    EXPECT_EQ(shown.Pixel(95, 95), blue);

    // Unbuffered on the same DC: no area, drawing goes to the target at once, Flush does nothing.
    BufferedDC direct(&client);
    EXPECT_TRUE(direct.Area().IsEmpty());
    EXPECT_EQ(direct.DrawingDc(), &client);
    direct.SetBrush(0x0000FF00, kBrushSolid, kHatchHorizontal);
    direct.Rectangle(110, 10, 120, 20);
    // Visible before any Flush, since the unbuffered object draws straight on the client DC.
    EXPECT_EQ(shown.Pixel(115, 15), green);
    direct.Flush();
    direct.RemoveDC();
}

}  // namespace
}  // namespace lunar
