// The recovery point of an Abort in the critical-error box: the function the handler resumes at
// instead of going back to DOS. It ends the program and never returns.
#pragma once

namespace toolbox {

using AbortAction = void (*)();

// Set by the main flow before the handler is installed.
extern AbortAction AbortPoint;

void SetAbortPoint(AbortAction resume);
// Leaves the failing DOS service for good through AbortPoint.
[[noreturn]] void ResumeAtAbortPoint();

}  // namespace toolbox
