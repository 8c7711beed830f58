// Conversion between the program's GBK texts and UTF-8, used only where text is drawn or shown.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// GBK (code page 936) to UTF-8. A byte sequence that is not GBK becomes U+FFFD and the
// conversion carries on after it; never fails.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. A character GBK lacks, and any byte that is not UTF-8, becomes '?'; never fails.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace platform
