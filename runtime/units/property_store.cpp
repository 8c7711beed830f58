/*
 * Keeps one typed slot per property record, and every access goes through Find, which turns an
 * index outside the records into a null slot. Write picks the slot's field by its type and Read
 * picks the same field again, handing out addresses into the slot instead of copies. Byte data
 * lives in one of two places, a program block or an owned block, and readers look at the program
 * block first.
 */
#include "runtime/units/property_store.h"

#include <utility>

#include "runtime/core/read_only_data.h"
#include "runtime/core/texts.h"
#include "runtime/core/unit_type.h"
#include "runtime/units/property_cells.h"

namespace runtime {

PropertyStore::PropertyStore(std::span<const rtabi::PropertyRecord> records)
{
    m_slots.reserve(records.size());
    // Slots follow the order of the records, so an own index is directly a position here.
    for (const rtabi::PropertyRecord& record : records)
        m_slots.emplace_back().type = record.type;
}

const PropertyStore::Slot* PropertyStore::Find(OwnPropertyIndex index) const
{
    const std::int32_t number = NumberOf(index);
    // The sign is tested first, since a negative number cast to size_t would become huge.
    if (number < 0 || static_cast<std::size_t>(number) >= m_slots.size())
        return nullptr;
    return &m_slots[static_cast<std::size_t>(number)];
}

PropertyStore::Slot* PropertyStore::Find(OwnPropertyIndex index)
{
    return const_cast<Slot*>(std::as_const(*this).Find(index));
}

rtabi::PropertyType PropertyStore::TypeOf(OwnPropertyIndex index) const
{
    const Slot* slot = Find(index);
    // An unknown index reports the type that Write and Read both leave alone.
    return slot != nullptr ? slot->type : rtabi::PropPlaceholder;
}

void PropertyStore::Write(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell)
{
    Slot* slot = Find(index);
    if (slot == nullptr)
        return;
    switch (slot->type) {
    case rtabi::PropText: slot->text = CellText(cell); break;
    case PropByteData:
    case rtabi::PropCursor: {
        const auto bytes = CellBytes(cell);
        // Cleared on every write, or a stale program address would hide the new copy from Read and
        // Bytes.
        slot->programBlock = nullptr;
        if (!bytes.empty() && IsReadOnlyProgramData(cell.data, kByteDataHeaderSize + bytes.size())) {
            // Swapping with an empty vector releases the old copy's memory, which clear() would
            // keep.
            std::vector<std::uint8_t>().swap(slot->block);
            slot->programBlock = static_cast<const std::uint8_t*>(cell.data);
            break;
        }
        // The new block is built before the old one is released, so the cell may even point into
        // this slot's own block.
        slot->block = bytes.empty() ? std::vector<std::uint8_t>{} : ByteDataBlock(bytes);
        break;
    }
    case rtabi::PropPlaceholder: break;
    default: slot->number = static_cast<std::int32_t>(cell.words.low); break;
    }
}

void PropertyStore::Read(OwnPropertyIndex index, rtabi::PropertyValueCell& cell) const
{
    const Slot* slot = Find(index);
    if (slot == nullptr)
        return;
    switch (slot->type) {
    case rtabi::PropText: cell = TextCell(slot->text); break;
    case PropByteData:
    case rtabi::PropCursor:
        if (slot->programBlock != nullptr) {
            cell = {};
            cell.data = slot->programBlock;
        } else {
            cell = DataCell(slot->block);
        }
        break;
    case rtabi::PropPlaceholder: break;
    default: cell = IntCell(slot->number); break;
    }
}

std::int32_t PropertyStore::Int(OwnPropertyIndex index) const
{
    const Slot* slot = Find(index);
    return slot != nullptr ? slot->number : 0;
}

const std::string& PropertyStore::Text(OwnPropertyIndex index) const
{
    // Static, so the reference returned for an unknown index stays valid.
    static const std::string kEmpty;
    const Slot* slot = Find(index);
    return slot != nullptr ? slot->text : kEmpty;
}

std::span<const std::uint8_t> PropertyStore::Bytes(OwnPropertyIndex index) const
{
    const Slot* slot = Find(index);
    if (slot == nullptr)
        return {};
    if (slot->programBlock != nullptr)
        return ByteDataBytes(slot->programBlock);
    if (slot->block.empty())
        return {};
    // A non-empty block came from ByteDataBlock and so holds at least the header.
    return std::span(slot->block).subspan(kByteDataHeaderSize);
}

void PropertyStore::SetInt(OwnPropertyIndex index, std::int32_t value)
{
    if (Slot* slot = Find(index))
        slot->number = value;
}

}  // namespace runtime
