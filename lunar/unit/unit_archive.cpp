/*
 * Reads and writes a unit's stored record as raw bytes. Reads go through Take, which checks the
 * bounds and advances the position, and writes go through Put, which appends to the archive's own
 * buffer. Nothing in the bytes marks a field's type, so a load must read the fields in the order
 * they were stored.
 */
#include "lunar/unit/unit_archive.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace lunar {

static_assert(std::endian::native == std::endian::little,
              "stored records are little-endian and are copied byte for byte");
static_assert(sizeof(double) == 8);

UnitArchive::UnitArchive(std::span<const std::byte> bytes) : m_mode(Mode::Load), m_bytes(bytes) {}

UnitArchive::UnitArchive() : m_mode(Mode::Store) {}

std::span<const std::byte> UnitArchive::Take(std::size_t count)
{
    // Comparing with what remains, rather than adding count to the position, cannot overflow. A
    // failed take leaves the position unmoved.
    if (!IsLoading() || count > Remaining()) {
        throw ArchiveEndOfData();
    }
    auto taken = m_bytes.subspan(m_position, count);
    m_position += count;
    return taken;
}

void UnitArchive::Put(const void* data, std::size_t count)
{
    const auto* first = static_cast<const std::byte*>(data);
    m_written.insert(m_written.end(), first, first + count);
}

std::int32_t UnitArchive::ReadInt32()
{
    std::int32_t value = 0;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
}

double UnitArchive::ReadDouble()
{
    double value = 0;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
}

std::string UnitArchive::ReadText()
{
    const std::int32_t length = ReadInt32();
    if (length <= 0) {
        return {};
    }
    // The bytes are checked before anything is allocated, so a huge length fails as a short
    // record rather than as exhausted memory.
    auto bytes = Take(static_cast<std::size_t>(length));
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    // Length 5 with the bytes a, b, 0, c, d gives "ab" and moves the position by 9, counting the
    // prefix.
    return std::string(chars, strnlen(chars, bytes.size()));
}

void UnitArchive::WriteInt32(std::int32_t value)
{
    Put(&value, sizeof value);
}

void UnitArchive::WriteDouble(double value)
{
    Put(&value, sizeof value);
}

void UnitArchive::WriteText(const std::string& text)
{
    // Tested before the prefix is written, so a refused text leaves the buffer unchanged.
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("stored text too long for its 32-bit length");
    }
    WriteInt32(static_cast<std::int32_t>(text.size()));
    if (!text.empty()) {
        Put(text.data(), text.size());
    }
}

}  // namespace lunar
