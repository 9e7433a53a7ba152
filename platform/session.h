// Inside the layer: what the process services need from the terminal session. Not for program code.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::session {

// True when the console is the headless test console (headless.h) rather than a terminal.
bool Headless();

// Around a child that shares the terminal (the command processor): flush the screen and give the
// terminal its own modes back; then take the program's modes again (the screen is not redrawn: a child
// run with /c is expected to write nothing, or its text stays until cells are written again).
void SuspendTerminal();
void ResumeTerminal();

// Before execve: flush, write the screen hand-over (video memory of both segments, video mode, cursor
// position and type) into a descriptor that the new program inherits, name it in the environment
// variable kHandOverVariable, restore the terminal. Returns the environment the new program gets.
std::vector<std::string> PrepareExec();
// execve failed: withdraw the hand-over and take the program's terminal modes again.
void ExecFailed();
inline constexpr const char* kHandOverVariable = "BLG_SCREEN_FD";

// Headless console only: a successful start, or an end, returns to headless::Run with this outcome.
[[noreturn]] void HeadlessStarted(const std::string& hostPath, const std::vector<std::string>& arguments);
[[noreturn]] void HeadlessExit(int exitCode);

// Restores the terminal now (idempotent; also safe inside a signal handler).
void RestoreTerminal();

}  // namespace platform::session
