/*
 * Runs a push button that is drawn entirely by its own code, with a look for each of three states:
 * normal, hover and pressed. A property write lands in the unit's store, Apply turns it into a
 * changed copy of the window's ButtonLook, and SetLook puts that back and repaints. Mouse handlers
 * only move two flags, from which State picks the colours and picture at paint time. A completed
 * press or the space key ends in Click, which raises event 0 for the unit.
 */
#include "runtime/units/image_button_unit.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "platform/gui/default_gui_font.h"
#include "platform/gui/wx_values.h"
#include "runtime/core/events.h"
#include "runtime/picture/picture.h"
#include "runtime/units/builtin_unit.h"
#include "runtime/units/log_font.h"
#include "runtime/units/window_unit.h"

namespace runtime {
namespace {

// Own property records of the image button, PropertyIndex 8..34.
constexpr std::array<rtabi::PropertyRecord, kButtonPropertyCount> kImageButtonProperties = {
    Record(rtabi::PropPickList),  // 8 button style
    Record(rtabi::PropBool),      // 9 toggle behaviour
    Record(rtabi::PropInt),       // 10
    Record(rtabi::PropInt),       // 11
    Record(rtabi::PropInt),       // 12
    Record(rtabi::PropBool),      // 13 frame while the mouse is over it
    Record(rtabi::PropBool),      // 14 focus rectangle
    Record(PropByteData),         // 15 picture, normal
    Record(rtabi::PropInt),       // 16
    Record(PropByteData),         // 17 picture, mouse over
    Record(rtabi::PropInt),       // 18
    Record(PropByteData),         // 19 picture, pressed
    Record(rtabi::PropInt),       // 20
    Record(PropByteData),         // 21 font
    Record(rtabi::PropText),      // 22 caption
    Record(rtabi::PropInt),       // 23
    Record(rtabi::PropInt),       // 24 text colour, normal
    Record(rtabi::PropInt),       // 25 background colour, normal
    Record(rtabi::PropInt),       // 26 text colour, mouse over
    Record(rtabi::PropInt),       // 27 background colour, mouse over
    Record(rtabi::PropInt),       // 28 text colour, pressed
    Record(rtabi::PropInt),       // 29 background colour, pressed
    Record(rtabi::PropInt),       // 30
    Record(PropByteData),         // 31 sound on press
    Record(PropByteData),         // 32 sound on hover
    Record(rtabi::PropText),      // 33 tooltip
    Record(rtabi::PropBool),      // 34 default button
};
static_assert(kImageButtonProperties.size() == 34 - 8 + 1);

// A state picture as drawn: its first frame, transparent pixels kept.
wxBitmap BitmapOf(std::span<const std::uint8_t> bytes)
{
    const Picture picture = DecodePicture(bytes);
    if (picture.IsEmpty())
        return wxNullBitmap;
    wxImage image(picture.width, picture.height);
    // A new wxImage has no alpha plane; GetAlpha would return null in the loop below without this.
    image.InitAlpha();
    const std::vector<std::uint8_t>& pixels = picture.frames.front().pixels;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const std::uint8_t* p = pixels.data() + static_cast<std::size_t>(i) * 4;
        // Blue, green, red, alpha becomes red, green, blue in one plane and alpha in another.
        // Pixel 2 is read from bytes 8 to 11 and written to colour bytes 6 to 8 and alpha byte 2.
        image.GetData()[i * 3] = p[2];
        image.GetData()[i * 3 + 1] = p[1];
        image.GetData()[i * 3 + 2] = p[0];
        image.GetAlpha()[i] = p[3];
    }
    return wxBitmap(image);
}

class ImageButtonUnit final : public BuiltinUnit {
public:
    // The row and the parent are used unchecked here; CreateImageButtonUnit has already refused a
    // creation that lacks either.
    ImageButtonUnit(const UnitCreation& creation)
        : BuiltinUnit(kImageButtonProperties),
          m_window(new ImageButtonWindow(creation.parent, {creation.row->left, creation.row->top},
                                         {creation.row->width, creation.row->height}, creation.windowId,
                                         creation.row->id, (creation.row->flags & kUnitTabStop) != 0))
    {
        const auto face = static_cast<std::int32_t>(platform::kDefaultColour);
        // The colours alternate text, background through the three states: black on the face.
        for (std::int32_t n = NumberOf(kButtonTextNormal); n <= NumberOf(kButtonBackPressed); ++n)
            m_store.SetInt(OwnPropertyIndex{n}, (n - NumberOf(kButtonTextNormal)) % 2 == 0 ? 0 : face);
        // Filling the store does not reach the window, so each colour is applied by hand once all
        // six have their starting values.
        for (std::int32_t n = NumberOf(kButtonTextNormal); n <= NumberOf(kButtonBackPressed); ++n)
            Apply(OwnPropertyIndex{n});
        Apply(kButtonFont);
        m_window->Show((creation.row->flags & kUnitVisible) != 0);
        m_window->Enable((creation.row->flags & kUnitDisabled) == 0);
    }

    wxWindow* Window() const override { return m_window; }

private:
    void Apply(OwnPropertyIndex index) override
    {
        // Apply works on a copy of the whole look and hands it back at the end, so whatever the
        // changed property does not touch stays as it was.
        ButtonLook look = m_window->Look();
        const auto colour = [&](OwnPropertyIndex i) {
            return platform::ToWxColour(static_cast<platform::Colour>(m_store.Int(i)));
        };
        // The state of a text or background colour: 0 normal, 1 hover, 2 pressed.
        const auto state = [&](OwnPropertyIndex normal) {
            // Text and background indexes alternate, so each state is two steps on. Pressed text,
            // 28, gives (28 - 24) / 2 = 2; hover background, 27, gives (27 - 25) / 2 = 1.
            return static_cast<std::size_t>((NumberOf(index) - NumberOf(normal)) / 2);
        };
        switch (index) {
        case kButtonStyle: look.style = m_store.Int(kButtonStyle); break;
        // Bytes that do not decode leave a null bitmap here, and Draw then shows no picture for
        // the normal state and the normal picture for the other two.
        case kButtonPictureNormal: look.pictures[0] = BitmapOf(m_store.Bytes(index)); break;
        case kButtonPictureHover: look.pictures[1] = BitmapOf(m_store.Bytes(index)); break;
        case kButtonPicturePressed: look.pictures[2] = BitmapOf(m_store.Bytes(index)); break;
        case kButtonFont:
            // Clearing the flag makes the next caption pick up the new font. If a caption is
            // already set, the font is made at once; otherwise it waits for the caption case
            // below.
            m_fontMade = false;
            MakeFontForCaption(look);
            break;
        case kButtonCaption:
            look.caption = platform::ToWxString(m_store.Text(kButtonCaption));
            MakeFontForCaption(look);
            break;
        case kButtonTextNormal:
        case kButtonTextHover:
        case kButtonTextPressed: look.text[state(kButtonTextNormal)] = colour(index); break;
        case kButtonBackNormal:
        case kButtonBackHover:
        case kButtonBackPressed: look.back[state(kButtonBackNormal)] = colour(index); break;
        case kButtonTooltip: {
            const std::string& tip = m_store.Text(kButtonTooltip);
            if (tip.empty())
                m_window->UnsetToolTip();
            else
                m_window->SetToolTip(platform::ToWxString(tip));
            // The tooltip belongs to the window and not to the look, so there is nothing to set
            // back or repaint.
            return;
        }
        default: return;  // stored only
        }
        m_window->SetLook(look);
    }

    // The caption's font is made from the font property once there is a caption to draw in it:
    // making a font of a pixel height loads fonts, and a button without a caption (a click zone)
    // never draws text.
    void MakeFontForCaption(ButtonLook& look)
    {
        if (m_fontMade || look.caption.empty())
            return;
        // A font property that does not parse falls back to the default GUI font, and the flag is
        // still set, so parsing is not tried again until the property changes.
        const auto font = ParseLogFont(m_store.Bytes(kButtonFont));
        look.font = font ? platform::FontFromRecord(*font) : platform::DefaultGuiFont();
        m_fontMade = true;
    }

    // The parent window destroys its children in wxWidgets, so the unit holds this pointer without
    // deleting it.
    ImageButtonWindow* m_window;
    bool m_fontMade = false;  // the look's font is the font property's
};

std::unique_ptr<Unit> CreateImageButtonUnit(const UnitCreation& creation)
{
    if (creation.row == nullptr || creation.parent == nullptr)
        return nullptr;
    return std::make_unique<ImageButtonUnit>(creation);
}

}  // namespace

ImageButtonWindow::ImageButtonWindow(wxWindow* parent, wxPoint position, wxSize size,
                                     rtabi::WindowId windowId, rtabi::UnitId unitId, bool tabStop)
    : wxWindow(parent, wxID_ANY, position, size,
               wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | (tabStop ? wxTAB_TRAVERSAL : 0)),
      m_windowId(windowId),
      m_unitId(unitId)
{
    // wxAutoBufferedPaintDC requires this style; it also stops the background being erased before
    // each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFixedAttributes(*this);
    m_look.font = platform::DefaultGuiFont();
    Bind(wxEVT_PAINT, &ImageButtonWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ImageButtonWindow::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click instead of a button down. Sharing
    // the handler makes it count as a press of its own.
    Bind(wxEVT_LEFT_DCLICK, &ImageButtonWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ImageButtonWindow::OnLeftUp, this);
    Bind(wxEVT_ENTER_WINDOW, &ImageButtonWindow::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &ImageButtonWindow::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ImageButtonWindow::OnCaptureLost, this);
    Bind(wxEVT_KEY_UP, &ImageButtonWindow::OnKeyUp, this);
}

void ImageButtonWindow::SetLook(const ButtonLook& look)
{
    m_look = look;
    Refresh();
}

// Pressed needs both flags, so a button still held down without the hover flag is drawn as normal.
ButtonState ImageButtonWindow::State() const
{
    if (m_pressed && m_hover)
        return ButtonState::Pressed;
    return m_hover ? ButtonState::Hover : ButtonState::Normal;
}

void ImageButtonWindow::Draw(wxDC& dc) const
{
    // The state is used directly as an index into the colours and pictures, so the enumerators
    // must keep the order in which the unit fills them: normal, hover, pressed.
    const auto state = static_cast<std::size_t>(State());
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(m_look.back[state]));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    // A state without a picture of its own shows the normal one.
    const wxBitmap& picture = m_look.pictures[state].IsOk() ? m_look.pictures[state] : m_look.pictures[0];
    // Centred by halving the spare room: a picture 40 wide in a client area 100 wide starts at x =
    // 30. One 140 wide starts at -20 and loses 20 pixels on each side.
    if (picture.IsOk())
        dc.DrawBitmap(picture, (size.x - picture.GetWidth()) / 2, (size.y - picture.GetHeight()) / 2, true);
    if (!m_look.caption.empty()) {
        dc.SetFont(m_look.font);
        dc.SetTextForeground(m_look.text[state]);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxSize extent = dc.GetTextExtent(m_look.caption);
        dc.DrawText(m_look.caption, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
    }
    if (m_look.style != 0) {
        // Styles other than flat: a raised edge, sunken while pressed.
        const bool sunken = State() == ButtonState::Pressed;
        dc.SetPen(
            wxPen(wxSystemSettings::GetColour(sunken ? wxSYS_COLOUR_3DSHADOW : wxSYS_COLOUR_3DHIGHLIGHT)));
        dc.DrawLine(0, 0, size.x, 0);
        dc.DrawLine(0, 0, 0, size.y);
        dc.SetPen(
            wxPen(wxSystemSettings::GetColour(sunken ? wxSYS_COLOUR_3DHIGHLIGHT : wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
        dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    }
}

void ImageButtonWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void ImageButtonWindow::OnLeftDown(wxMouseEvent&)
{
    // The press is the button's: no window move starts here.
    if (AcceptsFocus())
        SetFocus();
    m_pressed = true;
    // A press puts the pointer inside, even if no enter event came first.
    m_hover = true;
    // Capture brings the release here even when the pointer has left the button. wxWidgets objects
    // to capturing a window twice, hence the test.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void ImageButtonWindow::OnLeftUp(wxMouseEvent& event)
{
    // A release without a press begun here, or after the capture was lost, is not a click.
    if (!m_pressed)
        return;
    m_pressed = false;
    if (HasCapture())
        ReleaseMouse();
    // Where the button is released decides: dragging off it before letting go cancels the click.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    m_hover = inside;
    Refresh();
    // Click comes last, after the flags, the capture and the repaint are settled, because the
    // event's handler may close this window.
    if (inside)
        Click();
}

void ImageButtonWindow::OnEnter(wxMouseEvent&)
{
    m_hover = true;
    Refresh();
}

void ImageButtonWindow::OnLeave(wxMouseEvent&)
{
    m_hover = false;
    Refresh();
}

void ImageButtonWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Dropping the press here means a release that still arrives is ignored by OnLeftUp. wxWidgets
    // expects a window that captures the mouse to handle this event.
    m_pressed = false;
    Refresh();
}

void ImageButtonWindow::OnKeyUp(wxKeyEvent& event)
{
    // The space key clicks on release, without passing through the pressed look. Other keys are
    // skipped so that further handlers get them.
    if (event.GetKeyCode() == WXK_SPACE)
        Click();
    else
        event.Skip();
}

void ImageButtonWindow::Click()
{
    // Everything after this may find the window closed by the handler: nothing follows.
    RaiseEvent(m_windowId, m_unitId, 0);
}

UnitType& ImageButtonUnitType()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program exits.
    static BuiltinUnitType type(kImageButtonProperties, CreateImageButtonUnit);
    return type;
}

}  // namespace runtime
