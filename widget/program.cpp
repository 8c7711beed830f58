#include "widget/program.h"

#include <array>

#include "lunar/unit/month_calendar_library.h"
#include "widget/start_window.h"

namespace widget {

const runtime::ProgramDefinition& DeskClockProgram()
{
    // The runtime's own libraries have no record; the lunar component hands its record, and its
    // place in this list makes its month-calendar type 0x0004000b.
    static const std::array<runtime::LibraryEntry, 4> libraries = {{
        {.name = "core", .record = nullptr},
        {.name = "application interface", .record = nullptr},
        {.name = "extended interface", .record = nullptr},
        {.name = "lunar calendar", .record = &lunar::LunarLibraryInfo()},
    }};
    static_assert(lunar::kLunarLibraryNumber == libraries.size());
    static const std::array<const runtime::WindowTemplate*, 1> windows = {&StartWindowTemplate()};
    static const runtime::ProgramDefinition program = {.libraries = libraries, .windows = windows};
    return program;
}

}  // namespace widget
