// The runtime's texts and byte data. A text is a NUL-terminated GBK byte string; an absent text
// (nullptr) counts as the empty text everywhere. Byte data is one block {int32 1, int32 length,
// length bytes}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The bytes of a text before its terminator; empty for an absent text.
std::string_view TextView(const char* text);

// A new text on the runtime's heap holding `text` (up to its first NUL byte, if any).
char* NewText(std::string_view text);

// A new text holding a copy of `text`, or nullptr (none) when it is absent or empty: how a text
// read from a unit reaches its reader.
char* CopyTextOrNone(const char* text);

// The marker word that opens every byte-data block.
inline constexpr std::int32_t kByteDataMarker = 1;
inline constexpr std::size_t kByteDataHeaderSize = 8;

// A new byte-data block on the runtime's heap holding a copy of `bytes`.
void* NewByteData(std::span<const std::uint8_t> bytes);

// The bytes of a byte-data block; empty for an absent block, one whose marker is not 1 or whose
// length is negative.
std::span<const std::uint8_t> ByteDataBytes(const void* block);

// The record form of a text in stored unit data: a little-endian int32 length, then that many
// bytes (none when the length is 0 or below). Appends `text` to `record` in that form.
void WriteRecordText(std::vector<std::uint8_t>& record, std::string_view text);

// Reads a text in that form at `offset`, advancing it. The text ends at its first zero byte if
// it holds one; all `length` bytes are consumed all the same. False when the record ends before
// the length or the bytes are complete; then `offset` and `text` are left unchanged.
bool ReadRecordText(std::span<const std::uint8_t> record, std::size_t& offset, std::string& text);

}  // namespace runtime
