#include "widget/program_entry.h"

#include <cfenv>

#include "runtime/core/cleanup.h"
#include "runtime/core/commands.h"
#include "runtime/core/unit_properties.h"
#include "runtime/app/application.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/libraries.h"
#include "runtime/core/typed_value.h"
#include "widget/clock_update.h"
#include "widget/picture_data.h"
#include "widget/runtime_calls.h"
#include "widget/start_window.h"

namespace widget {

std::int32_t opacityLevel = 0;

namespace {

// The key colour of the outline: pure white is cut away (Windows colour value 0x00BBGGRR).
constexpr std::int32_t kOutlineKeyColour = 0xFFFFFF;
constexpr std::uint32_t kTickMilliseconds = 1000;
constexpr std::int32_t kFullOpacity = 255;

// Round to nearest, every exception flag clear and masked: the state the date arithmetic of the
// runtime and the lunar component expects, whatever the process started with.
void ResetFloatingPointUnit() { std::fesetenv(FE_DFL_ENV); }

}  // namespace

void InitGlobals() {}

void FreeGlobals() {}

int ProgramEntry()
{
    runtime::RuntimeInit();
    ResetFloatingPointUnit();
    InitGlobals();
    runtime::RegisterCleanup(FreeGlobals);
    // OnStartWindowCreated runs inside this call, once the window and its units exist.
    runtime::LoadStartWindow(kStartWindow);
    runtime::RunMessageLoop();
    return 0;
}

void OnStartWindowCreated()
{
    // The labels show the current time and date before the first tick, not their stored captions.
    UpdateClock();
    runtime::WriteUnitProperty(kStartWindow, kClockTimer, kTimerInterval, kWholeValue,
                               kTickMilliseconds, 0);
    RunCommand(kCoreLibrary, runtime::kSetWindowShapeFromPicture,
               {runtime::UnitValue(kWindowType, kStartWindow, kWindowUnit),
                runtime::ByteDataValue(ShapeMaskData()), runtime::IntValue(kOutlineKeyColour)});
    // Counted only: the window stays opaque and not layered until a click zone is used.
    opacityLevel = kFullOpacity;
    runtime::WriteUnitProperty(kStartWindow, kPictureBox, kPictureBoxPicture, kWholeValue,
                               runtime::ByteDataValue(AstronautAnimationData()));
    // The face colour hides the mock-up digits and date block of the face picture under the labels.
    for (const rtabi::UnitId label : {kTimeLabel, kSecondsLabel, kDateLabel}) {
        runtime::WriteUnitProperty(kStartWindow, label, kLabelBackgroundColour, kWholeValue,
                                   FaceColour, 0);
    }
}

}  // namespace widget
