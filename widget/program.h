// The program as the runtime loads it: its library list and its one window template.
#pragma once

#include "runtime/core/libraries.h"

namespace widget {

// Libraries in number order: 1 the runtime's core library, 2 its application-interface library,
// 3 its extended-interface library, 4 the lunar calendar component; and the start window.
const runtime::ProgramDefinition& DeskClockProgram();

}  // namespace widget
