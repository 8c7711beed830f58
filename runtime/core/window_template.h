// Window templates: the declarative definition of a window and its units that the runtime loads.
// A program holds them as data: tables of these rows with designated initializers.
#pragma once

#include <cstdint>
#include <span>

#include "abi/values.h"
#include "runtime/core/property_index.h"

namespace runtime {

// Flags of a unit row.
inline constexpr std::uint32_t kUnitVisible = 0x1;
inline constexpr std::uint32_t kUnitTabStop = 0x2;
inline constexpr std::uint32_t kUnitDisabled = 0x4;

// One property value of a row, by PropertyIndex. Texts and byte data are referred to by address
// (runtime/core/typed_value.h: TextValue, ByteDataValue) and must outlive the template; the unit
// copies them.
struct PropertyValue {
    PropertyIndex index{};
    rtabi::TypedValue value;
};

// One unit of a window, or the window itself seen as a unit. Geometry is in pixels: for the
// window its place on the screen, for a unit its place in the window's client area.
struct UnitTemplate {
    rtabi::UnitId id = 0;
    rtabi::UnitTypeId type = 0;
    const char* name = "";  // GBK, as the definition names the unit
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t flags = 0;                         // kUnitVisible | kUnitTabStop | kUnitDisabled
    std::span<const PropertyValue> properties = {};  // written in this order after creation
    std::span<const std::uint8_t> storedData = {};   // handed to a hosted type's create request
};

// A handler bound to a unit event. Most take no arguments and return nothing; a handler that
// looks at the event's 32-bit arguments and returns a value is bound as a ValueEventHandler.
using EventHandler = void (*)();
using ValueEventHandler = std::int32_t (*)(std::span<const std::int32_t> arguments);

// (unit, event number) -> handler. The window's own events are bound on the window's UnitId.
struct EventBinding {
    rtabi::UnitId unit = 0;
    std::int32_t event = 0;
    EventHandler handler = nullptr;
    ValueEventHandler valueHandler = nullptr;  // used instead of `handler` when set
};

struct WindowTemplate {
    rtabi::WindowId id = 0;
    UnitTemplate window;                       // the window as a unit (type 0x00010001)
    std::span<const UnitTemplate> units = {};  // creation order; the first lies on top
    std::span<const EventBinding> bindings = {};
};

}  // namespace runtime
