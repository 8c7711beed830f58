/*
 * Converts texts and byte data between three forms: caller-owned bytes, blocks on the runtime
 * heap, and length-prefixed records inside a byte vector. The New and Copy functions allocate,
 * while TextView and ByteDataBytes only return views, which last no longer than the memory they
 * were given. Absent input becomes an empty view instead of an error.
 */
#include "runtime/core/texts.h"

#include <cstring>
#include <limits>

#include "runtime/core/heap.h"

namespace runtime {
namespace {

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first, whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

std::int32_t GetInt32(const std::uint8_t* bytes)
{
    std::uint32_t bits = 0;
    // Starts at the highest byte, undoing PutInt32; unsigned bits keep the shifts clear of the
    // sign.
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | bytes[i];
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string_view TextView(const char* text)
{
    return text == nullptr ? std::string_view{} : text;
}

char* NewText(std::string_view text)
{
    // Without a NUL, find gives npos and substr keeps the whole view.
    text = text.substr(0, text.find('\0'));
    auto* copy = static_cast<char*>(RuntimeAlloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

char* CopyTextOrNone(const char* text)
{
    const std::string_view view = TextView(text);
    return view.empty() ? nullptr : NewText(view);
}

void* NewByteData(std::span<const std::uint8_t> bytes)
{
    auto* block = static_cast<std::uint8_t*>(RuntimeAlloc(kByteDataHeaderSize + bytes.size()));
    const std::int32_t header[2] = {kByteDataMarker, static_cast<std::int32_t>(bytes.size())};
    std::memcpy(block, header, sizeof header);
    // An empty span may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty()) {
        std::memcpy(block + kByteDataHeaderSize, bytes.data(), bytes.size());
    }
    return block;
}

std::span<const std::uint8_t> ByteDataBytes(const void* block)
{
    if (block == nullptr) {
        return {};
    }
    std::int32_t header[2];
    // Copied out rather than read through a cast pointer, so the block's alignment does not
    // matter.
    std::memcpy(header, block, sizeof header);
    if (header[0] != kByteDataMarker || header[1] < 0) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(block) + kByteDataHeaderSize,
            static_cast<std::size_t>(header[1])};
}

void WriteRecordText(std::vector<std::uint8_t>& record, std::string_view text)
{
    PutInt32(record, static_cast<std::int32_t>(text.size()));
    record.insert(record.end(), text.begin(), text.end());
}

bool ReadRecordText(std::span<const std::uint8_t> record, std::size_t& offset, std::string& text)
{
    // The offset is tested first because the unsigned subtraction would wrap if it lay past the
    // end.
    if (offset > record.size() || record.size() - offset < 4) {
        return false;
    }
    const std::int32_t length = GetInt32(record.data() + offset);
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (record.size() - offset - 4 < count) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(record.data() + offset + 4);
    const std::string_view stored(bytes, count);
    text.assign(stored.substr(0, stored.find('\0')));
    // With length 5 and bytes "ab", NUL, "cd", the text is "ab" but the offset moves on by 9, to
    // the next field.
    offset += 4 + count;
    return true;
}

}  // namespace runtime
