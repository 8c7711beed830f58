#include "runtime/core/runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {
namespace {

RuntimeErrorHook g_errorHook = nullptr;

}  // namespace

std::string RuntimeErrorText(std::string_view message)
{
    std::string text(kRuntimeErrorLead);
    text += "\n\n";
    text += message;
    return text;
}

void RuntimeError(std::string_view message)
{
    // The trace goes out first, so that a box that never returns (no one at the screen) still
    // leaves it behind.
    std::string line(kRuntimeErrorTitle);
    line += ": ";
    line += kRuntimeErrorLead;
    line += ' ';
    line += message;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    if (g_errorHook != nullptr) {
        g_errorHook(kRuntimeErrorTitle, RuntimeErrorText(message));
    }
    std::_Exit(-1);
}

void SetRuntimeErrorHook(RuntimeErrorHook hook)
{
    g_errorHook = hook;
}

}  // namespace runtime
