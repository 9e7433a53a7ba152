// The two ways a program of the system ends: handing the machine to another program, or stopping.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace toolbox {

// "NAME argument text": the program NAME replaces the running one and gets the argument text (all of
// it after the first space) as its argument. Returns only when the start failed, with the DOS status.
platform::Status RunProgram(std::string_view commandLine);
// Ends at once with the exit code; nothing of the program's own is cleaned up.
[[noreturn]] void Terminate(platform::Byte exitCode);
[[noreturn]] void TerminateNormally();

}  // namespace toolbox
