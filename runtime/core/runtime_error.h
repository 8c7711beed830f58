// Runtime errors: the one way the runtime reports a failure that a program cannot handle. The
// program ends at once, without its registered clean-ups.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// The title of the error box and the words its text begins with (UTF-8, as shown).
inline constexpr std::string_view kRuntimeErrorTitle = "错误";
inline constexpr std::string_view kRuntimeErrorLead = "运行时出错!";
// The message of a start window that cannot be loaded.
inline constexpr std::string_view kLoadStartWindowFailed = "载入启动窗口失败";

// The text of the error box for `message`: the lead, a blank line, the message.
std::string RuntimeErrorText(std::string_view message);

// Shows the box, titled "错误" (when a display hook is set, see SetRuntimeErrorHook), writes
// "错误: 运行时出错! <message>" to standard error, and ends the process with exit code -1. No
// registered clean-up, static destructor or exit handler runs.
[[noreturn]] void RuntimeError(std::string_view message);

// The GUI's message box: called with the title and the text (UTF-8) before the process ends;
// nullptr (the default) shows nothing, which is how tests without a display run.
using RuntimeErrorHook = void (*)(std::string_view title, std::string_view text);
void SetRuntimeErrorHook(RuntimeErrorHook hook);

}  // namespace runtime
