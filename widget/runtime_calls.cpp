/*
 * Packs a command's arguments into a fixed local array and hands them to the runtime, returning
 * the result by value.
 */
#include "widget/runtime_calls.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace widget {

rtabi::TypedValue RunCommand(std::uint32_t library, std::int32_t command,
                             std::initializer_list<rtabi::TypedValue> arguments)
{
    // No command of the widget takes more than three arguments.
    std::array<rtabi::TypedValue, 4> values{};
    assert(arguments.size() <= values.size());
    std::copy(arguments.begin(), arguments.end(), values.begin());
    rtabi::TypedValue result;
    // The count covers only the arguments given: with two, the command is told 2, not 4.
    runtime::CallCommand(library, command, &result, static_cast<std::int32_t>(arguments.size()),
                         values.data());
    return result;
}

}  // namespace widget
