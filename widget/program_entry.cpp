#include "widget/program_entry.h"

#include <cfenv>

#include "runtime/app/application.h"
#include "runtime/core/cleanup.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "widget/start_window.h"

namespace widget {

std::int32_t opacityLevel = 0;

namespace {

// Round to nearest, every exception flag clear and masked: the state the date arithmetic of the
// runtime and the lunar component expects, whatever the process started with.
void ResetFloatingPointUnit()
{
    std::fesetenv(FE_DFL_ENV);
}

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

}  // namespace widget
