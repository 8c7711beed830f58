/*
 * Adapts a support library's data type to the runtime's Unit and UnitType interfaces.
 * HostedUnitType::Create asks the library for a window object and wraps it in a HostedUnit, which
 * then serves property and stored-data calls by fetching the matching library operation anew each
 * time. Common properties bypass the library and go through the GUI hooks, so without hooks they
 * have no effect.
 */
#include "runtime/core/hosted_unit_type.h"

#include <cstring>

#include "platform/global_memory.h"
#include "runtime/core/gui_hooks.h"

namespace runtime {
namespace {

// Gives nullptr both when the type has no interface and when the interface offers no such
// operation, so callers test once. The cast is unchecked: Operation must be the signature that
// belongs to the request number.
template <typename Operation>
Operation Request(const rtabi::DataTypeRecord& record, std::int32_t request)
{
    if (record.unitInterface == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Operation>(record.unitInterface(request));
}

// Keeps a reference to the library's record and a plain pointer to the window, and its destructor
// frees neither. The record must outlive the unit.
class HostedUnit final : public Unit {
public:
    HostedUnit(const rtabi::DataTypeRecord& record, wxWindow* object) : m_record(record), m_object(object) {}

    wxWindow* Window() const override { return m_object; }

    void ReadProperty(OwnPropertyIndex index, rtabi::PropertyValueCell& cell) override
    {
        // If the library offers no read operation, the cell keeps what the caller put in it.
        if (auto read = Request<rtabi::ReadPropertyOperation>(m_record, rtabi::kRequestReadProperty)) {
            read(m_object, NumberOf(index), &cell);  // the result says nothing the cell does not
        }
    }

    bool WriteProperty(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell) override
    {
        auto write = Request<rtabi::WritePropertyOperation>(m_record, rtabi::kRequestWriteProperty);
        if (write == nullptr) {
            return false;
        }
        // The library takes a non-const cell, so it gets a copy and cannot alter the caller's
        // value.
        rtabi::PropertyValueCell packed = cell;
        return write(m_object, NumberOf(index), &packed, nullptr) == 1;
    }

    void ReadCommon(CommonProperties& common) override
    {
        if (CurrentGuiHooks().readWindowCommon != nullptr && m_object != nullptr) {
            CurrentGuiHooks().readWindowCommon(m_object, common);
        }
    }

    void ApplyCommon(PropertyIndex index, const CommonProperties& common) override
    {
        if (CurrentGuiHooks().applyWindowCommon != nullptr && m_object != nullptr) {
            CurrentGuiHooks().applyWindowCommon(m_object, index, common);
        }
    }

    std::vector<std::uint8_t> StoredData() override
    {
        auto save = Request<rtabi::StoredDataOperation>(m_record, rtabi::kRequestStoredData);
        if (save == nullptr) {
            return {};
        }
        // The block is ours from here on: copied out and freed.
        platform::GlobalMemoryHandle block = save(m_object);
        std::vector<std::uint8_t> bytes(platform::GlobalMemorySize(block));
        if (const std::byte* data = platform::LockGlobalMemory(block)) {
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!bytes.empty()) {
                std::memcpy(bytes.data(), data, bytes.size());
            }
            platform::UnlockGlobalMemory(block);
        }
        platform::FreeGlobalMemory(block);
        return bytes;
    }

    void DestroyWindow() override
    {
        if (CurrentGuiHooks().destroyWindow != nullptr && m_object != nullptr) {
            CurrentGuiHooks().destroyWindow(m_object);
        }
        // Dropped even when no hook is set. From then on the common-property calls and a second
        // DestroyWindow skip the hook instead of using a dead window.
        m_object = nullptr;
    }

private:
    const rtabi::DataTypeRecord& m_record;
    wxWindow* m_object;
};

}  // namespace

HostedUnitType::HostedUnitType(const rtabi::DataTypeRecord& record) : m_record(record) {}

std::span<const rtabi::PropertyRecord> HostedUnitType::OwnProperties() const
{
    // Tested before the subtraction, since a smaller count would turn into a huge size. With 12
    // records and the first own one at 8, the span holds records 8 to 11.
    if (m_record.properties == nullptr || m_record.propertyCount <= rtabi::kFirstOwnProperty) {
        return {};
    }
    return {m_record.properties + rtabi::kFirstOwnProperty,
            static_cast<std::size_t>(m_record.propertyCount - rtabi::kFirstOwnProperty)};
}

std::unique_ptr<Unit> HostedUnitType::Create(const UnitCreation& creation)
{
    auto create = Request<rtabi::CreateUnitOperation>(m_record, rtabi::kRequestCreateUnit);
    if (create == nullptr || creation.row == nullptr) {
        return nullptr;
    }
    const UnitTemplate& row = *creation.row;
    std::uint32_t style = 0;
    if ((row.flags & kUnitDisabled) != 0) {
        style |= rtabi::kUnitStyleDisabled;
    }
    if ((row.flags & kUnitTabStop) != 0) {
        style |= rtabi::kUnitStyleTabStop;
    }
    // Absent stored data is passed as a null pointer with size 0.
    const std::uint8_t* data = creation.storedData.empty() ? nullptr : creation.storedData.data();
    wxWindow* object = create(data, static_cast<std::int32_t>(creation.storedData.size()), style,
                              creation.parent, creation.controlId, 0, row.left, row.top, row.width,
                              row.height, creation.windowId, row.id, 0, 0);
    // The library refused to create the unit; the caller gets nullptr, and no wrapper is made.
    if (object == nullptr) {
        return nullptr;
    }
    auto unit = std::make_unique<HostedUnit>(m_record, object);
    // A unit window is created hidden or shown by its own library; the row's flag decides.
    CommonProperties common;
    // Only the visible field is filled in, which is enough because ApplyCommon is told to change
    // that one property. Without the hook, the window keeps the visibility its library gave it.
    common.visible = (row.flags & kUnitVisible) != 0;
    unit->ApplyCommon(kPropertyVisible, common);
    return unit;
}

}  // namespace runtime
