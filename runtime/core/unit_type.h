// Unit types: what the runtime needs of every kind of unit, whether built into the runtime
// (window, label, picture box, timer, image button) or hosted from a support library.
//
// The runtime owns the Unit objects (one per loaded unit); a Unit never owns the wx window it
// presents: windows go with their parent window, as the GUI layer destroys them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "abi/library_record.h"
#include "abi/unit_interface.h"
#include "abi/values.h"
#include "runtime/core/property_index.h"
#include "runtime/core/window_template.h"

class wxWindow;

namespace runtime {

// PropertyType of the runtime's own byte-data properties (pictures, fonts as 60-byte font records):
// the cell holds the address of a {int32 1, int32 length, bytes} block, which the unit copies on a
// write and which the runtime copies on a read.
inline constexpr rtabi::PropertyType PropByteData = 2005;

// The properties every unit has (PropertyIndex 0..7), kept by the runtime for each loaded unit.
struct CommonProperties {
    std::int32_t left = 0;                   // 0
    std::int32_t top = 0;                    // 1
    std::int32_t width = 0;                  // 2
    std::int32_t height = 0;                 // 3
    std::string tag;                         // 4: GBK
    bool visible = false;                    // 5
    bool disabled = false;                   // 6
    std::vector<std::uint8_t> mousePointer;  // 7: byte data, empty for the default pointer
};

// The types of PropertyIndex 0..7.
inline constexpr std::array<rtabi::PropertyType, 8> kCommonPropertyTypes = {
    rtabi::PropInt,  rtabi::PropInt,  rtabi::PropInt,  rtabi::PropInt,     // left, top, width, height
    rtabi::PropText, rtabi::PropBool, rtabi::PropBool, rtabi::PropCursor,  // tag, visible, disabled, pointer
};
static_assert(kCommonPropertyTypes.size() == rtabi::kFirstOwnProperty);

// One loaded unit object.
class Unit {
public:
    virtual ~Unit() = default;

    // The unit's window; nullptr for a unit without one (a timer).
    virtual wxWindow* Window() const = 0;

    // Own property `index` into the zeroed cell, as its record's type says.
    // A text or byte data put into the cell stays the unit's; the runtime copies it at once.
    virtual void ReadProperty(OwnPropertyIndex index, rtabi::PropertyValueCell& cell) = 0;

    // Own property `index` from the cell, packed by its record's type; texts and byte data are
    // the caller's and copied by the unit. True asks the runtime to re-create the unit from its
    // StoredData().
    virtual bool WriteProperty(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell) = 0;

    // Refreshes what the unit itself knows of its common properties (its window's geometry)
    // before a read of one of them.
    virtual void ReadCommon(CommonProperties& common) { (void)common; }

    // Applies common property `index` after the runtime has stored its new value in `common`.
    virtual void ApplyCommon(PropertyIndex index, const CommonProperties& common)
    {
        (void)index;
        (void)common;
    }

    // The unit's stored data, for its re-creation.
    virtual std::vector<std::uint8_t> StoredData() { return {}; }

    // Destroys the unit's window before the unit is created anew from StoredData(); the object
    // itself is deleted by the runtime afterwards.
    virtual void DestroyWindow() {}
};

// What the runtime hands a unit type to create one unit.
struct UnitCreation {
    const UnitTemplate* row = nullptr;         // the unit's template row
    rtabi::WindowId windowId = 0;              // the window that holds the unit
    wxWindow* parent = nullptr;                // the window unit's window; none for a window
    std::span<const std::uint8_t> storedData;  // the row's, or the unit's own on re-creation
    std::int32_t controlId = 0;                // unique within the window
};

class UnitType {
public:
    virtual ~UnitType() = default;

    // The unit type's own properties, record n for OwnPropertyIndex n. Each record's type says
    // how the runtime packs writes and converts reads.
    virtual std::span<const rtabi::PropertyRecord> OwnProperties() const = 0;

    // A new unit for the creation, or nullptr when it cannot be made.
    virtual std::unique_ptr<Unit> Create(const UnitCreation& creation) = 0;
};

// The registry of unit types by UnitTypeId. Built-in types are registered by the GUI layer
// before the program's entry runs; the types of hosted libraries by RuntimeInit. Registering an
// id again replaces the earlier type. The registry does not own `type`.
void RegisterUnitType(rtabi::UnitTypeId id, UnitType& type);
UnitType* FindUnitType(rtabi::UnitTypeId id);
// Empties the registry (ResetRuntimeState).
void ForgetUnitTypes();

}  // namespace runtime
