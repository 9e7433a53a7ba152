// The BIOS timer tick count at 0040h:006Ch, about 18.2 ticks a second.
#pragma once
#include "platform/types.h"

namespace platform::timer {

// The low 16 bits of the ticks since midnight-equivalent (taken from the monotonic clock).
Word BiosTickCount();
// Sleeps until the tick count has advanced by at least one; the screen is flushed first.
void WaitForNextTick();

}  // namespace platform::timer
