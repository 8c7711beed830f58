#include "runtime/x11/font_aliases.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace runtime {
namespace {

// Each alias prefers the installed face and keeps the usual fallbacks behind it, so a system that
// lacks the face still draws the text with something.
constexpr const char* kAliasRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>微软雅黑</family>
    <prefer><family>WenQuanYi Micro Hei</family></prefer>
    <default><family>sans-serif</family></default>
  </alias>
  <alias binding="same">
    <family>宋体</family>
    <prefer><family>AR PL UMing CN</family></prefer>
    <default><family>serif</family></default>
  </alias>
  <alias binding="same">
    <family>LcdD</family>
    <prefer><family>WenQuanYi Micro Hei Mono</family></prefer>
    <default><family>monospace</family></default>
  </alias>
</fontconfig>
)";

}  // namespace

bool RegisterFontAliases()
{
    static const bool registered = [] {
        FcConfig* config = FcConfigGetCurrent();
        return config != nullptr &&
               FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliasRules),
                                              FcTrue) == FcTrue;
    }();
    return registered;
}

void StartReadingFontConfiguration()
{
    // The text renderer's font map reads the configuration on a thread of its own from the
    // moment it exists; the toolkit would make it only with its first text. Fontconfig makes the
    // configuration once for all threads, so RegisterFontAliases on this thread either finds it
    // made or makes it itself.
    (void)pango_cairo_font_map_get_default();
}

}  // namespace runtime
