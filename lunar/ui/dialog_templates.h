// The host dialog's two window templates, kept as data of our own: the dialog is built in code,
// so a template contributes its style, its initial size in dialog units and its font.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lunar {

// Window style bits as the templates store them.
inline constexpr std::uint32_t kStyleChild = 0x40000000;
inline constexpr std::uint32_t kStylePopup = 0x80000000;
inline constexpr std::uint32_t kStyleSetFont = 0x00000040;
// Extended style of both templates: topmost, tool window, composited.
inline constexpr std::uint32_t kTemplateExtendedStyle = 0x02000088;

struct DialogTemplate {
    std::string_view name;
    std::uint32_t style;
    std::uint32_t extendedStyle;
    std::int16_t x, y;           // dialog units
    std::int16_t width, height;  // dialog units; creation replaces them by the pixel size
    std::uint16_t language;      // 2052, Chinese (PRC)
    int pointSize;
    int weight;  // 0: the face's normal weight
    bool italic;
    int charset;                // 1: the default character set
    std::string_view faceName;  // GBK
};

inline constexpr std::string_view kChildTemplateName = "CNCALENDAR_IDD_MONTHCALENDARWND";
inline constexpr std::string_view kPopupTemplateName = "CNCALENDAR_IDD_POPUPWND";

// Both are empty: the year and month lists and the grid are created in code.
inline constexpr std::array<DialogTemplate, 2> DialogTemplates = {{
    {kChildTemplateName, kStyleChild | kStyleSetFont, kTemplateExtendedStyle, 0, 0, 211, 106, 2052, 9, 0,
     false, 1, "\xcb\xce\xcc\xe5"},  // 宋体
    {kPopupTemplateName, kStylePopup | kStyleSetFont, kTemplateExtendedStyle, 0, 0, 211, 106, 2052, 9, 0,
     false, 1, "\xcb\xce\xcc\xe5"},  // 宋体
}};
static_assert(DialogTemplates.size() == 2);

// The template of that name, or nullptr.
const DialogTemplate* FindDialogTemplate(std::string_view name);

// Dialog units become pixels through the template font's base units: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height, each
// product rounded to the nearest pixel.
struct DialogBaseUnits {
    int averageCharWidth;  // pixels
    int charHeight;        // pixels
};
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

}  // namespace lunar
