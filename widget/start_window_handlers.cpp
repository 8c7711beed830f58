#include "widget/start_window_handlers.h"

#include <cstdint>

#include "runtime/core/commands.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "widget/clock_update.h"
#include "widget/picture_data.h"
#include "widget/program_entry.h"
#include "widget/runtime_calls.h"
#include "widget/start_window.h"

namespace widget {
namespace {

// The key colour of the outline: pure white is cut away (Windows colour value 0x00BBGGRR).
constexpr std::int32_t kOutlineKeyColour = 0xFFFFFF;
constexpr std::uint32_t kTickMilliseconds = 1000;
constexpr std::int32_t kFullOpacity = 255;

}  // namespace

void OnStartWindowCreated()
{
    // The labels show the current time and date before the first tick, not their stored captions.
    UpdateClock();
    runtime::WriteUnitProperty(kStartWindow, kClockTimer, kTimerInterval, kWholeValue, kTickMilliseconds, 0);
    RunCommand(kCoreLibrary, runtime::kSetWindowShapeFromPicture,
               {runtime::UnitValue(kWindowType, kStartWindow, kWindowUnit),
                runtime::ByteDataValue(ShapeMaskData()), runtime::IntValue(kOutlineKeyColour)});
    // Counted only: the window stays opaque and not layered until a click zone is used.
    opacityLevel = kFullOpacity;
    runtime::WriteUnitProperty(kStartWindow, kPictureBox, kPictureBoxPicture, kWholeValue,
                               runtime::ByteDataValue(AstronautAnimationData()));
    // The face colour hides the mock-up digits and date block of the face picture under the labels.
    for (const rtabi::UnitId label : {kTimeLabel, kSecondsLabel, kDateLabel}) {
        runtime::WriteUnitProperty(kStartWindow, label, kLabelBackgroundColour, kWholeValue, FaceColour, 0);
    }
}

}  // namespace widget
