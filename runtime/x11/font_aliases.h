// Font face names that window templates use, mapped to fonts installed on this system.
#pragma once

namespace runtime {

// Registers fontconfig aliases so that "微软雅黑" and "LcdD" find the WenQuanYi Micro Hei faces
// and "宋体" finds AR PL UMing. Call it before the first text in one of those faces is measured
// or drawn: the text renderer keeps what it matched for a face. Reads the font configuration
// first if nothing has yet. Returns false when fontconfig refuses the rules; fonts then fall back
// to the system's defaults.
bool RegisterFontAliases();

// Has the text renderer start reading the font configuration now, on the thread it reads it on,
// so that the toolkit's theme is read meanwhile (with the first window) and RegisterFontAliases
// later finds the configuration read. Call it once the toolkit has started and nothing changes the
// environment any more: the reading thread reads it, and a change meanwhile is undefined.
void StartReadingFontConfiguration();

}  // namespace runtime
