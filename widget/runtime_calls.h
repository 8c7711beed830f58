// How the widget calls the runtime's commands: by library number and command number, in the
// LibraryCommand shape (a result, the argument count and the argument values).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "abi/values.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"

namespace widget {

// Library numbers of the program's library list.
using runtime::kApplicationInterfaceLibrary;
using runtime::kCoreLibrary;

// Runs one command and gives back its result. A command that does not exist, and every failure
// of a command, is a runtime error of the runtime: the handlers check no result.
rtabi::TypedValue RunCommand(std::uint32_t library, std::int32_t command,
                             std::initializer_list<rtabi::TypedValue> arguments = {});

// A text of the runtime's heap that a handler made or received: freed when its holder goes, so
// that a handler leaves none of its texts behind. It may hold none (an absent text).
struct RuntimeTextDeleter {
    void operator()(const char* text) const { runtime::RuntimeFree(text); }
};
using OwnedText = std::unique_ptr<const char, RuntimeTextDeleter>;

}  // namespace widget
