#include "platform/gui/default_gui_font.h"

#include <wx/string.h>

#include "platform/gui/pixel_font.h"

namespace platform {

const wxFont& DefaultGuiFont()
{
    // Made on first use, once the toolkit runs, and never released, so no font outlives the
    // toolkit's shutdown.
    static const wxFont* const font = new wxFont(
        FontOfPixelHeight(wxFont(wxFontInfo().FaceName(wxString::FromUTF8("宋体"))), kDefaultGuiFontPixels));
    return *font;
}

}  // namespace platform
