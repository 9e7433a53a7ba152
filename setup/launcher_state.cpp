/*
 * Defines the launcher's shared variables; ReadLauncherOptions sets all of them but ShortVersion,
 * which ReadShortVersion fills.
 */
#include "setup/launcher_state.h"

using platform::runtime::PString;

namespace setup {

bool AskQuestions = true;
bool NetworkInstall = false;
bool TallyforgeUser = false;
bool UseMonochrome = true;
PString<81> CommandTail;
PString<kMaxCommandTail> SavedTail;
PString<11> Token;
PString<5> ShortVersion;

}  // namespace setup
