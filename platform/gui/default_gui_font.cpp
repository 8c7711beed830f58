#include "platform/gui/default_gui_font.h"

#include <wx/string.h>

namespace platform {

const wxFont& DefaultGuiFont() {
    // Made on first use, once the toolkit runs, and never released, so no font outlives the
    // toolkit's shutdown.
    static const wxFont* const font = new wxFont(
        wxFontInfo(wxSize(0, kDefaultGuiFontPixels)).FaceName(wxString::FromUTF8("宋体")));
    return *font;
}

}  // namespace platform
