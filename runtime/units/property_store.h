// The own property values of a built-in unit, one slot per property record: ints, bools and
// pick-list values as 32-bit integers, texts as GBK strings, byte data as a copied block, unless
// the block is the program's own read-only data (a built-in picture): that cannot change or go
// away, so the slot refers to it and holds no second copy. Units keep every value here, also
// those they only store, so that a read gives back what was written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "abi/library_record.h"
#include "abi/unit_interface.h"
#include "runtime/core/property_index.h"

namespace runtime {

class PropertyStore {
public:
    explicit PropertyStore(std::span<const rtabi::PropertyRecord> records);

    std::size_t Count() const { return m_slots.size(); }
    rtabi::PropertyType TypeOf(OwnPropertyIndex index) const;

    // Stores the cell's value, copying a text or byte data; an index out of range is ignored.
    void Write(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell);
    // Puts the value into the cell; a text or byte data by the address of the stored copy (or of
    // the program's read-only block), which stays valid until the next write of the same property.
    void Read(OwnPropertyIndex index, rtabi::PropertyValueCell& cell) const;

    std::int32_t Int(OwnPropertyIndex index) const;
    bool Bool(OwnPropertyIndex index) const { return Int(index) == 1; }
    const std::string& Text(OwnPropertyIndex index) const;
    // The bytes of a byte-data value, without its header; empty for none.
    std::span<const std::uint8_t> Bytes(OwnPropertyIndex index) const;

    void SetInt(OwnPropertyIndex index, std::int32_t value);

private:
    struct Slot {
        rtabi::PropertyType type = rtabi::PropPlaceholder;
        std::int32_t number = 0;
        std::string text;
        std::vector<std::uint8_t> block;             // {int32 1, int32 length, bytes}, or empty
        const std::uint8_t* programBlock = nullptr;  // such a block in read-only program data
    };
    const Slot* Find(OwnPropertyIndex index) const;
    Slot* Find(OwnPropertyIndex index);
    std::vector<Slot> m_slots;
};

}  // namespace runtime
