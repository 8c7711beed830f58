// The date text on an arbitrary date and format: the first six bytes are the Gregorian year, month
// and day (little-endian 16-bit), the rest is the format, any bytes at all (invalid GBK, lone
// lead bytes, '%' at the end, embedded zeros). The result then goes through the GBK to UTF-8
// conversion the way every text on its way to the screen does, and the format's own bytes go
// through both conversions. A format that is the result's own text gives the same result.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lunar/calendar_text.h"
#include "platform/gbk_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6) {
        return 0;
    }
    const auto word = [data](std::size_t at) {
        return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
    };
    const std::string_view format(reinterpret_cast<const char*>(data + 6), size - 6);

    std::string result = "left over";
    lunar::FormatCalendarText(word(0), word(2), word(4), format, result);

    // Without a code to replace, the text is the format itself, or empty for an invalid date.
    if (format.find('%') == std::string_view::npos && !result.empty() && result != format) {
        std::abort();
    }
    std::string own(format);
    lunar::FormatCalendarText(word(0), word(2), word(4), own, own);
    if (own != result) {
        std::abort();
    }
    const std::string shown = platform::GbkToUtf8(result);
    if (result.empty() != shown.empty()) {
        std::abort();
    }
    // The format's bytes themselves both ways: neither conversion fails or drops a whole text.
    if (platform::GbkToUtf8(format).empty() != format.empty() ||
        platform::Utf8ToGbk(format).empty() != format.empty()) {
        std::abort();
    }
    return 0;
}
