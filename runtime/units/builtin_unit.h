// What the runtime's built-in unit types share: the own property values kept in a PropertyStore,
// the common properties through the unit's window, and a unit type made of a property table and
// a creation function.
#pragma once

#include <wx/window.h>

#include <memory>
#include <span>

#include "runtime/core/unit_type.h"
#include "runtime/units/property_store.h"

namespace runtime {

// Gives a window of ours its own font and colours, so that drawing never asks the toolkit's
// theme for defaults (it would on every paint).
void SetFixedAttributes(wxWindow& window);

// Common properties 0..3, 5 and 6 read from and applied to a unit window (positions relative to
// its parent's client area). The hosted unit types get the same through the GUI hooks.
void ReadWindowCommon(wxWindow* window, CommonProperties& common);
void ApplyWindowCommon(wxWindow* window, PropertyIndex index, const CommonProperties& common);

class BuiltinUnit : public Unit {
public:
    explicit BuiltinUnit(std::span<const rtabi::PropertyRecord> records) : m_store(records) {}

    void ReadProperty(OwnPropertyIndex index, rtabi::PropertyValueCell& cell) override
    {
        m_store.Read(index, cell);
    }

    // Stores the value, then lets the unit act on it. Built-in units never ask for re-creation.
    bool WriteProperty(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell) override
    {
        if (!Accepts(index, cell))
            return false;
        m_store.Write(index, cell);
        Apply(index);
        return false;
    }

    void ReadCommon(CommonProperties& common) override { ReadWindowCommon(Window(), common); }
    void ApplyCommon(PropertyIndex index, const CommonProperties& common) override
    {
        ApplyWindowCommon(Window(), index, common);
    }

    const PropertyStore& Store() const { return m_store; }

protected:
    // Whether a write is taken at all (a timer ignores its own current interval).
    virtual bool Accepts(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell)
    {
        (void)index;
        (void)cell;
        return true;
    }
    // Acts on a stored value: repaint, restart, reconfigure.
    virtual void Apply(OwnPropertyIndex index) = 0;

    PropertyStore m_store;
};

// A unit type given by its property table and a creation function.
class BuiltinUnitType final : public UnitType {
public:
    using CreateFunction = std::unique_ptr<Unit> (*)(const UnitCreation& creation);

    BuiltinUnitType(std::span<const rtabi::PropertyRecord> properties, CreateFunction create)
        : m_properties(properties),
          m_create(create)
    {
    }

    std::span<const rtabi::PropertyRecord> OwnProperties() const override { return m_properties; }
    std::unique_ptr<Unit> Create(const UnitCreation& creation) override { return m_create(creation); }

private:
    std::span<const rtabi::PropertyRecord> m_properties;
    CreateFunction m_create;
};

// A property record of a built-in type: only its type is set.
constexpr rtabi::PropertyRecord Record(rtabi::PropertyType type)
{
    return rtabi::PropertyRecord{.type = type};
}

}  // namespace runtime
