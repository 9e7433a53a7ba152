// Inside the terminal console: the BIOS tick count on the host's monotonic clock.
#pragma once
#include "platform/types.h"

namespace platform::terminal::clock {

Word Ticks();
// Sleeps until the tick count has advanced; the screen is shown first, and a noted signal is seen at once.
void WaitForNextTick();

}  // namespace platform::terminal::clock
