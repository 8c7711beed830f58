// A unit type offered by a support library through its DataTypeRecord and unit interface.
#pragma once

#include <memory>
#include <span>

#include "abi/library_record.h"
#include "runtime/core/unit_type.h"

namespace runtime {

// Creates units through request 1 (the fourteen creation arguments), reads and writes their own
// properties through requests 6 and 4, and takes their stored data through request 5. The unit
// object that request 1 returns is also the unit's window. Its common properties go through the
// GUI hooks on that window.
class HostedUnitType final : public UnitType {
public:
    explicit HostedUnitType(const rtabi::DataTypeRecord& record);

    // Records 8 and up of the data type.
    std::span<const rtabi::PropertyRecord> OwnProperties() const override;
    std::unique_ptr<Unit> Create(const UnitCreation& creation) override;

    const rtabi::DataTypeRecord& Record() const { return m_record; }

private:
    const rtabi::DataTypeRecord& m_record;
};

}  // namespace runtime
