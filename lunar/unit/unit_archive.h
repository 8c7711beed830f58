// The byte stream that a unit's stored data is read from and written to: little-endian 32-bit
// integers, 8-byte IEEE doubles and length-prefixed byte texts, with no header or tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace lunar {

// Thrown when a load needs more bytes than the record holds.
class ArchiveEndOfData : public std::runtime_error {
public:
    ArchiveEndOfData() : std::runtime_error("stored data ends early") {}
};

// One archive is either loading (over bytes it does not own) or storing (into its own buffer).
// Every read throws ArchiveEndOfData when the bytes run out; a stored text that cannot be held
// throws std::bad_alloc. The serialisers catch both in one place.
class UnitArchive {
public:
    enum class Mode { Load, Store };

    // A loading archive over the caller's bytes; they must outlive the archive.
    explicit UnitArchive(std::span<const std::byte> bytes);
    // A storing archive with an empty buffer.
    UnitArchive();

    bool IsLoading() const { return m_mode == Mode::Load; }
    bool IsStoring() const { return m_mode == Mode::Store; }

    std::int32_t ReadInt32();
    double ReadDouble();
    // A 32-bit length n, then n bytes when n > 0. The text ends at its first zero byte; all n
    // bytes are consumed either way. A length of 0 or below gives the empty text.
    std::string ReadText();

    void WriteInt32(std::int32_t value);
    void WriteDouble(double value);
    // The text's length as a 32-bit integer, then its bytes without a terminator.
    void WriteText(const std::string& text);

    // Loading: the bytes not yet read. Storing: everything written so far.
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    const std::vector<std::byte>& Written() const { return m_written; }

private:
    std::span<const std::byte> Take(std::size_t count);
    void Put(const void* data, std::size_t count);

    Mode m_mode;
    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
    std::vector<std::byte> m_written;
};

}  // namespace lunar
