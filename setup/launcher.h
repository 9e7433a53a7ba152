// The launcher's main flow: options, questions, layout, then the main program in its place.
#pragma once
#include "platform/runtime/pstring.h"
#include "setup/launcher_state.h"

namespace setup {

// ".\Taxorbit " and the saved tail: the command that starts the main program.
extern platform::runtime::PString<11 + kMaxCommandTail> LaunchCommand;

// Returns only when the main program could not be started.
void RunLauncher();

}  // namespace setup
