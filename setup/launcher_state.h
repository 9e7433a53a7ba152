// The launcher's options and texts, one instance each for the whole run.
#pragma once
#include "platform/runtime/pstring.h"

namespace setup {

// The longest command tail DOS keeps: the launcher hands on one of this length whole and refuses a
// longer one.
constexpr std::size_t kMaxCommandTail = 127;

// The command tail is empty: only then are the install questions asked.
extern bool AskQuestions;
// The network version is wanted: "*" on the command line or Y to the first question.
extern bool NetworkInstall;
// Y to the second question; never set from the command line.
extern bool TallyforgeUser;
// The monochrome palette: the display is monochrome or the command line says "/M".
extern bool UseMonochrome;
// Working copy of the command tail, eaten from the front by NextToken.
extern platform::runtime::PString<81> CommandTail;
// The whole command tail as given, handed on to the main program unchanged.
extern platform::runtime::PString<kMaxCommandTail> SavedTail;
// The last token taken off CommandTail.
extern platform::runtime::PString<11> Token;
// Version text from BLG.VER, shown on the title line.
extern platform::runtime::PString<5> ShortVersion;

}  // namespace setup
