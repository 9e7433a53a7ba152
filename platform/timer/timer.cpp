/*
 * Takes both the tick count and the wait from the current console.
 */
#include "platform/timer/timer.h"

#include "platform/console/console.h"

namespace platform::timer {

Word BiosTickCount() { return console::Current().Ticks(); }

void WaitForNextTick() { console::Current().WaitForNextTick(); }

}  // namespace platform::timer
