#include "widget/opacity_control.h"

#include "runtime/core/commands.h"
#include "runtime/core/typed_value.h"
#include "widget/runtime_calls.h"
#include "widget/start_window.h"

namespace widget {
namespace {

constexpr std::int32_t kOpacityStep = 25;
// The levels that are applied; a counter outside them is only counted.
constexpr std::int32_t kLowestApplied = 10;
constexpr std::int32_t kHighestApplied = 255;

// The counter has no limit; a step past the end of the 32-bit range wraps around instead of
// overflowing.
std::int32_t Stepped(std::int32_t level, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(level) + static_cast<std::uint32_t>(step));
}

}  // namespace

void DecreaseOpacity()
{
    opacityLevel = Stepped(opacityLevel, -kOpacityStep);
    ApplyOpacity(opacityLevel);
}

void IncreaseOpacity()
{
    opacityLevel = Stepped(opacityLevel, kOpacityStep);
    ApplyOpacity(opacityLevel);
}

void ApplyOpacity(std::int32_t level)
{
    if (level > kHighestApplied || level < kLowestApplied) {
        return;
    }
    const rtabi::TypedValue handle = RunCommand(kCoreLibrary, runtime::kWindowHandleOf,
                                                {runtime::UnitValue(kWindowType, kStartWindow, kWindowUnit)});
    RunCommand(kApplicationInterfaceLibrary, runtime::kSetWindowTransparency,
               {runtime::IntValue(runtime::IntOf(handle)), runtime::IntValue(level)});
}

}  // namespace widget
