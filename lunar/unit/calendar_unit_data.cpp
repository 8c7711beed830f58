/*
 * Keeps a calendar unit's settings as one flat record of bytes. A single Serialize serves both
 * directions and asks the archive which one it is, so its reads and writes must stay in the same
 * order. LoadFromMemory sets the defaults and then reads the record over them, while
 * SaveToGlobalMemory writes into an archive of its own and copies the finished bytes into a global
 * block.
 */
#include "lunar/unit/calendar_unit_data.h"

#include "platform/local_clock.h"

#include <cstring>
#include <span>

namespace lunar {

int UnitDataBase::Serialize(UnitArchive& archive)
{
    if (archive.IsLoading()) {
        SetDefaults();
    }
    return 1;
}

void CalendarUnitData::SetDefaults()
{
    m_version = 2;
    m_date = platform::CurrentLocalDateTime();
    m_formatText.clear();
    m_mode = 0;
    m_showSelectorBar = 1;
}

int CalendarUnitData::Serialize(UnitArchive& archive)
{
    try {
        if (archive.IsLoading()) {
            // The version read goes into its own field. A unit loaded from a version 1 record
            // therefore still saves with m_version, which is 2, and with the flag that version 2
            // promises.
            m_readVersion = archive.ReadInt32();
            m_date = archive.ReadDouble();
            m_mode = archive.ReadInt32();
            // Emptied before the length is read: a record that ends inside the text leaves none.
            m_formatText.clear();
            m_formatText = archive.ReadText();
            // Records before version 2 carry no flag; it keeps the default the load set.
            if (m_readVersion >= 2) {
                m_showSelectorBar = archive.ReadInt32();
            }
        } else {
            archive.WriteInt32(m_version);
            archive.WriteDouble(m_date);
            archive.WriteInt32(m_mode);
            archive.WriteText(m_formatText);
            archive.WriteInt32(m_showSelectorBar);
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int CalendarUnitData::LoadFromMemory(const std::byte* data, int length)
{
    SetDefaults();
    if (data == nullptr || length < 1) {
        return 1;
    }
    UnitArchive archive(std::span<const std::byte>(data, static_cast<std::size_t>(length)));
    return Serialize(archive);
}

platform::GlobalMemoryHandle CalendarUnitData::SaveToGlobalMemory(unsigned* length)
{
    UnitArchive archive;
    platform::GlobalMemoryHandle block = nullptr;
    // A failed write or a failed allocation leaves block null, and the length reported below is
    // then 0.
    if (Serialize(archive) == 1) {
        const auto& record = archive.Written();
        block = platform::AllocGlobalMemory(record.size());
        if (block != nullptr) {
            std::memcpy(platform::LockGlobalMemory(block), record.data(), record.size());
            platform::UnlockGlobalMemory(block);
        }
    }
    if (length != nullptr) {
        *length = block != nullptr ? static_cast<unsigned>(platform::GlobalMemorySize(block)) : 0;
    }
    return block;
}

}  // namespace lunar
