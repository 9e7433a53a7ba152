// The entry point's flow: start-up, the sign-on dialogue until a user is accepted, the sign-on
// recorded in the register, then the hand-over to the main program.
#pragma once
#include "platform/runtime/pstring.h"
#include "toolbox/dos/dos_strings.h"

namespace signon {

// "TAXORBIT ", the 8 characters of UserId, then " /M *" with the monochrome switch, else " *".
platform::runtime::PString<toolbox::kConcatCapacity> MainProgramCommand();
// A hang-up or the end of scripted input: a register lock this run holds is released before corvlan
// ends with exit code 99 (the layer ends it by the signal, after a hang-up).
[[noreturn]] void EndOnHangUp();
// Never returns: the main program takes corvlan's place, or corvlan ends with exit code 99 (after a
// key, with the message, when the product directory could not be reached for the start).
[[noreturn]] void SignOnMain();

}  // namespace signon
