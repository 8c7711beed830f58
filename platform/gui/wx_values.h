// The shared values of the runtime and the calendar component as wx sees them: colour values as
// wx colours, GBK texts as wx strings, font records as wx fonts. Conversion happens here, at the
// edge where a value is drawn or shown.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <string_view>

#include "platform/colour.h"
#include "platform/font_record.h"

namespace platform {

// A colour value 0x00BBGGRR; kDefaultColour (0xFF000000) is the system's button-face colour.
wxColour ToWxColour(Colour colour);
// The colour value of a wx colour (its alpha dropped); 0 for a colour that is not set.
Colour FromWxColour(const wxColour& colour);

// A GBK text as shown.
wxString ToWxString(std::string_view gbk);

// The font a record describes: the face converted from GBK (the runtime's font aliases find it),
// the pixel height (a positive cell height is taken as the character height too), the family,
// the weight (0 or below is the normal weight), italic, underline and strike-out, the GBK
// encoding for character set 134 and smoothed or unsmoothed edges for qualities 4 and 3.
// Escapement, orientation, width and the precisions have no effect: wx has no per-font rotation
// or width.
wxFont FontFromRecord(const FontRecord& record);

}  // namespace platform
