// The program's definition as the runtime loads it: its support libraries in number order and its
// window templates; and the runtime commands, addressed by (library number, command number).
#pragma once

#include <cstdint>
#include <span>

#include "abi/library_record.h"
#include "abi/values.h"
#include "runtime/core/window_template.h"

namespace runtime {

// One support library of the program. The runtime's own libraries (1 core, 2 application
// interface, 3 extended interface) have no record: their commands and unit types are registered
// by the runtime itself. A hosted library (the lunar calendar component) hands its record.
struct LibraryEntry {
    const char* name = "";  // for messages only
    const rtabi::LibraryInfoRecord* record = nullptr;
};

inline constexpr std::uint32_t kCoreLibrary = 1;
inline constexpr std::uint32_t kApplicationInterfaceLibrary = 2;
inline constexpr std::uint32_t kExtendedInterfaceLibrary = 3;

// Library n of the program is libraries[n - 1].
struct ProgramDefinition {
    std::span<const LibraryEntry> libraries;
    std::span<const WindowTemplate* const> windows;
};

// Names the program that RuntimeInit loads; the program's main calls it before the runtime
// starts. The definition must outlive the runtime.
void SetProgram(const ProgramDefinition& program);
const ProgramDefinition& Program();
const WindowTemplate* FindWindowTemplate(rtabi::WindowId window);

// Adds or replaces command `number` of one of the runtime's own libraries.
void RegisterCommand(std::uint32_t library, std::int32_t number, rtabi::LibraryCommand command);

// The command, or nullptr when the library has none of that number. For a hosted library the
// record's command table is looked up.
rtabi::LibraryCommand FindCommand(std::uint32_t library, std::int32_t number);

// Calls a command; one that does not exist is a runtime error.
void CallCommand(std::uint32_t library, std::int32_t number, rtabi::TypedValue* result,
                 std::int32_t argumentCount, rtabi::TypedValue* arguments);

// Start-up of the libraries (part of RuntimeInit): each hosted library's record is checked for
// its format word, its notify function is handed RuntimeNotify with code 1, and each of its
// non-empty data types is registered as a hosted unit type under (library << 16) | number and
// announced to it with code 8. A record with the wrong format word is a runtime error.
void StartLibraries();

// End of the libraries (part of RuntimeCleanup): every hosted library's notify function gets
// code 6.
void StopLibraries();

// Forgets the program, the command registrations and the hosted unit types (ResetRuntimeState).
void ForgetLibraries();

}  // namespace runtime
