/*
 * Maps type ids to borrowed pointers in one shared map that all three functions reach.
 */
#include "runtime/core/unit_type.h"

#include <map>

namespace runtime {
namespace {

std::map<rtabi::UnitTypeId, UnitType*>& TypeRegistry()
{
    // Constructed on first call, so even registration during static initialization finds it ready.
    static std::map<rtabi::UnitTypeId, UnitType*> types;
    return types;
}

}  // namespace

void RegisterUnitType(rtabi::UnitTypeId id, UnitType& type)
{
    TypeRegistry()[id] = &type;
}

UnitType* FindUnitType(rtabi::UnitTypeId id)
{
    const auto found = TypeRegistry().find(id);
    return found == TypeRegistry().end() ? nullptr : found->second;
}

void ForgetUnitTypes()
{
    TypeRegistry().clear();
}

}  // namespace runtime
