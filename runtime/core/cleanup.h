// The program's clean-up list: functions run once at normal program end.
#pragma once

namespace runtime {

using CleanupFunction = void (*)();

// Adds `function` to the list; a function already on it stays where it is and is not added again.
void RegisterCleanup(CleanupFunction function);

// Runs every registered function once, in registration order, and empties the list. Called on
// the normal end of the program (RuntimeCleanup); a runtime error never gets here.
void RunCleanups();

// Empties the list without running it (ResetRuntimeState).
void ForgetCleanups();

}  // namespace runtime
