// Font face names that window templates use, mapped to fonts installed on this system.
#pragma once

namespace runtime {

// Registers fontconfig aliases so that "微软雅黑" and "LcdD" find the WenQuanYi Micro Hei faces
// and "宋体" finds AR PL UMing. Call it before the first font is created (before the GUI toolkit
// starts), since the text renderer reads the configuration once. Returns false when fontconfig
// refuses the rules; fonts then fall back to the system's defaults.
bool RegisterFontAliases();

}  // namespace runtime
