#include "platform/gbk_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per direction and thread, opened on first use and reset before each
// conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `input`; at a sequence the target cannot take or the source does not hold, calls
    // `onBad(rest, output)`, which appends its stand-in to `output` and returns how many bytes of
    // `rest`, the unconverted input, to skip.
    template <typename OnBad>
    std::string Run(std::string_view input, OnBad onBad)
    {
        std::string output;
        if (!Valid()) {
            return output;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        output.reserve(input.size() * 3 / 2 + 4);
        char buffer[256];
        while (!input.empty()) {
            char* in = const_cast<char*>(input.data());
            std::size_t inLeft = input.size();
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            input.remove_prefix(input.size() - inLeft);
            if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
                continue;
            }
            // EILSEQ (a bad or unmappable sequence) or EINVAL (cut off at the end).
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            const std::size_t skip = onBad(input, output);
            input.remove_prefix(skip < input.size() ? skip : input.size());
        }
        return output;
    }

private:
    iconv_t m_cd;
};

// The length of the UTF-8 sequence at the start of `text` (up to its end when cut off), 0 when
// its bytes are not UTF-8.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as one bad character.
    length = std::min(length, text.size());
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    thread_local Converter converter("UTF-8", "CP936");
    return converter.Run(gbk, [](std::string_view, std::string& output) -> std::size_t {
        output.append(kReplacementUtf8);
        return 1;
    });
}

std::string Utf8ToGbk(std::string_view utf8)
{
    thread_local Converter converter("CP936", "UTF-8");
    return converter.Run(utf8, [](std::string_view rest, std::string& output) -> std::size_t {
        output.push_back('?');
        const std::size_t length = Utf8SequenceLength(rest);
        return length == 0 ? 1 : length;
    });
}

}  // namespace platform
