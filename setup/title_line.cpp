/*
 * Clears the screen, then paints row 0: the 31-character name, one column left free, then
 * ShortVersion from column 32.
 */
#include "setup/title_line.h"

#include "setup/launcher_state.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;

namespace setup {

using namespace toolbox;

namespace {

constexpr Byte kTitleEntry = 3;

}  // namespace

void DrawTitleLine() {
  ClearScreen();
  WriteAtColour(0, 0, "Brightledge Tax Planning System", kTitleEntry);
  WriteAtColour(0, 32, ShortVersion, kTitleEntry);
}

}  // namespace setup
