// The launcher's options from the display and the command tail.
#pragma once

namespace setup {

// Sets AskQuestions, NetworkInstall, TallyforgeUser and UseMonochrome, and keeps the tail in SavedTail.
// The tokens: the first (the user ID) is passed over, the second may be "/M" or "*", the third "*".
void ReadLauncherOptions();

}  // namespace setup
