/*
 * Carries property reads and writes between a program's 32-bit value halves and the live unit
 * objects. Both directions first go through UnitOrError, then split: common properties are kept in
 * the LoadedUnit and exchanged with the unit as a whole set, while a type's own properties pass
 * through a single cell. PackCell builds that cell from the halves on a write, and ValueFromCell
 * turns it into a typed value on a read. Texts and byte data are copied to the runtime heap on the
 * way out, but on the way in the cell merely points at the caller's bytes.
 */
#include "runtime/core/unit_properties.h"

#include <cstdio>
#include <string>

#include "runtime/core/loaded_windows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/texts.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_type.h"

namespace runtime {
namespace {

// The empty text an absent text is written as.
constexpr char kEmptyText[] = "";

const void* AddressFromHalves(std::uint32_t low, std::uint32_t high)
{
    // Where addresses have 32 bits, the narrowing cast drops the high half.
    const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bits));
}

std::string Hex(std::uint32_t value)
{
    char buffer[16];
    // The result takes 11 bytes with its terminator: "0x", eight digits and the NUL.
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

// The live unit addressed by a property access; a window that is not loaded or a unit that does
// not exist is a runtime error.
LoadedUnit& UnitOrError(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index, const char* access)
{
    // Built before the checks so that all three errors name the same place; a successful access
    // pays for it too.
    const std::string where = std::string(access) + "窗口 " + Hex(window) + " 单元 " + Hex(unit) + " 属性 " +
                              std::to_string(NumberOf(index)) + ": ";
    if (FindWindow(window) == nullptr) {
        RuntimeError(where + "窗口未载入");
    }
    // FindUnit also gives nullptr for a forgotten unit, so callers may use the returned entry's
    // unit pointer without testing it.
    LoadedUnit* found = FindUnit(window, unit);
    if (found == nullptr) {
        RuntimeError(where + "单元不存在");
    }
    // The negative test comes first, and the size_t cast is reached only for own properties, whose
    // number is then 0 or more. For a type with 3 own properties, index 10 is own property 2 and
    // passes; index 11 is own property 3 and fails.
    if (NumberOf(index) < 0 ||
        (IsOwnProperty(index) && static_cast<std::size_t>(NumberOf(ToOwnPropertyIndex(index))) >=
                                     found->type->OwnProperties().size())) {
        RuntimeError(where + "属性不存在");
    }
    return *found;
}

rtabi::TypedValue ReadCommonProperty(LoadedUnit& unit, PropertyIndex index)
{
    CommonProperties& common = unit.common;
    // The unit gets the stored set first and can update it, so the values returned below are those
    // left after this call.
    unit.unit->ReadCommon(common);
    switch (index) {
    case kPropertyLeft: return IntValue(common.left);
    case kPropertyTop: return IntValue(common.top);
    case kPropertyWidth: return IntValue(common.width);
    case kPropertyHeight: return IntValue(common.height);
    // The reader gets a new heap copy, or none for an empty tag, never a pointer into the unit's
    // own string.
    case kPropertyTag: return TextValue(CopyTextOrNone(common.tag.c_str()));
    case kPropertyVisible: return BoolValue(common.visible);
    case kPropertyDisabled: return BoolValue(common.disabled);
    // Only the mouse pointer is left here: UnitOrError rejects negative indexes and own properties
    // go elsewhere.
    default:
        if (common.mousePointer.empty()) {
            return ByteDataValue(nullptr);
        }
        return ByteDataValue(NewByteData(common.mousePointer));
    }
}

void WriteCommonProperty(LoadedUnit& unit, PropertyIndex index, std::uint32_t low, std::uint32_t high)
{
    CommonProperties& common = unit.common;
    // The index is used directly as a subscript, which relies on the caller having limited it to
    // the common properties.
    const rtabi::PropertyValueCell cell =
        PackCell(kCommonPropertyTypes[static_cast<std::size_t>(NumberOf(index))], low, high);
    const auto number = static_cast<std::int32_t>(cell.words.low);
    switch (index) {
    case kPropertyLeft: common.left = number; break;
    case kPropertyTop: common.top = number; break;
    case kPropertyWidth: common.width = number; break;
    case kPropertyHeight: common.height = number; break;
    case kPropertyTag: common.tag = TextView(cell.text); break;
    case kPropertyVisible: common.visible = number == 1; break;
    case kPropertyDisabled: common.disabled = number == 1; break;
    default: {
        // An absent or malformed block gives an empty span, so writing one clears the stored
        // pointer data.
        const auto bytes = ByteDataBytes(cell.data);
        common.mousePointer.assign(bytes.begin(), bytes.end());
        break;
    }
    }
    // The stored set is updated before the unit is told, so the unit sees the new value together
    // with all the others.
    unit.unit->ApplyCommon(index, common);
}

}  // namespace

rtabi::PropertyValueCell PackCell(rtabi::PropertyType type, std::uint32_t low, std::uint32_t high)
{
    rtabi::PropertyValueCell cell{};
    // Clears the whole cell, so that a half not set below is zero rather than left over.
    cell.bits = 0;
    switch (type) {
    case rtabi::PropInt: cell.words.low = low; break;
    case rtabi::PropBool: cell.words.low = low != 0 ? 1 : 0; break;
    // A negative choice becomes 0: 0xFFFFFFFF is -1 as a signed number and is stored as 0, while 3
    // stays 3.
    case rtabi::PropPickList: cell.words.low = static_cast<std::int32_t>(low) < 0 ? 0 : low; break;
    case rtabi::PropDateTime:
        cell.words.low = low;
        cell.words.high = high;
        break;
    case rtabi::PropText: {
        const auto* text = static_cast<const char*>(AddressFromHalves(low, high));
        // A unit is handed an empty text instead of a null pointer. Any other text stays at the
        // caller's address and is not copied.
        cell.text = text == nullptr ? kEmptyText : text;
        break;
    }
    case rtabi::PropCursor:
    case PropByteData: cell.data = AddressFromHalves(low, high); break;
    default:  // a placeholder takes nothing
        break;
    }
    return cell;
}

rtabi::TypedValue ValueFromCell(rtabi::PropertyType type, const rtabi::PropertyValueCell& cell)
{
    switch (type) {
    case rtabi::PropInt:
    case rtabi::PropPickList: return IntValue(static_cast<std::int32_t>(cell.words.low));
    case rtabi::PropBool: return BoolValue(cell.words.low == 1);
    case rtabi::PropDateTime: return DateValue(cell.date);
    case rtabi::PropText: return TextValue(CopyTextOrNone(cell.text));
    case rtabi::PropCursor:
    case PropByteData: {
        const auto bytes = ByteDataBytes(cell.data);
        // Null stays null, but a block that is present yet empty or malformed comes back as a new
        // block of length 0.
        return ByteDataValue(cell.data == nullptr ? nullptr : NewByteData(bytes));
    }
    default: return {};
    }
}

rtabi::TypedValue ReadUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index,
                                   std::int32_t /*element*/)
{
    LoadedUnit& target = UnitOrError(window, unit, index, "读取");
    if (!IsOwnProperty(index)) {
        return ReadCommonProperty(target, index);
    }
    const OwnPropertyIndex own = ToOwnPropertyIndex(index);
    const rtabi::PropertyType type =
        target.type->OwnProperties()[static_cast<std::size_t>(NumberOf(own))].type;
    // Starts from zero, so a cell the unit leaves untouched reads as 0, or as none for a text or
    // byte data.
    rtabi::PropertyValueCell cell{};
    cell.bits = 0;
    target.unit->ReadProperty(own, cell);
    return ValueFromCell(type, cell);
}

void WriteUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index,
                       std::int32_t /*element*/, std::uint32_t low, std::uint32_t high)
{
    LoadedUnit& target = UnitOrError(window, unit, index, "写入");
    if (!IsOwnProperty(index)) {
        WriteCommonProperty(target, index, low, high);
        return;
    }
    const OwnPropertyIndex own = ToOwnPropertyIndex(index);
    const rtabi::PropertyValueCell cell =
        PackCell(target.type->OwnProperties()[static_cast<std::size_t>(NumberOf(own))].type, low, high);
    // A true result asks for the unit to be built again. RecreateUnit replaces the unit object
    // inside the same LoadedUnit, so a pointer to the old object must not be kept across this
    // call. Common properties returned earlier and never get here.
    if (target.unit->WriteProperty(own, cell)) {
        RecreateUnit(window, target);
    }
}

void WriteUnitProperty(rtabi::WindowId window, rtabi::UnitId unit, PropertyIndex index, std::int32_t element,
                       const rtabi::TypedValue& value)
{
    // The value's own type tag is not consulted; the property's declared type alone decides how
    // the two halves are read. LoadWindow applies the template's initial values through this
    // overload.
    WriteUnitProperty(window, unit, index, element, value.low, value.high);
}

}  // namespace runtime
