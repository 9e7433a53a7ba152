// The display adapter's state behind video.h (mode, cursor; the two segments are VideoMemory's), for
// the console back ends: they start it, show it and hand it on. Not for program code.
#pragma once
#include "platform/screen_image.h"

namespace platform::display::adapter {

struct State {
  Byte mode = 3;
  Byte cursorRow = 0;
  Byte cursorColumn = 0;
  Word cursorType = kColourCursorType;
  bool cursorTypeSet = false;
};
State& Current();

// Zeroed video memory, cursor at 0,0 with the mode's normal type.
void Reset(Byte mode);
// Page 0 of the segment the mode shows, with the cursor.
ScreenImage Shown();

}  // namespace platform::display::adapter
