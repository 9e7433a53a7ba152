// What corvlan keeps for its whole run. Palette and VideoSegment belong to the screen toolbox.
#pragma once
#include "platform/runtime/pstring.h"

namespace signon {

// The command tail without its first character (normally the blank after the program name).
extern platform::runtime::PString<80> CommandLine;
// 'M' when the command line asks for the monochrome colours, otherwise a blank.
extern char MonochromeSwitch;
// Shown on the title line.
extern platform::runtime::PString<80> VersionLabel;
// False until the sign-on dialogue accepts a user.
extern bool SignedOn;
// The accepted user's ID: always 8 characters, upper case, blank padded.
extern platform::runtime::PString<8> UserId;

}  // namespace signon
