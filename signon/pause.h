// Pauses measured on the BIOS timer tick count (about 18.2 ticks a second).
#pragma once
#include "platform/types.h"

namespace signon {

constexpr platform::Word kTicksPerSecond = 18;

// Waits until the tick count has advanced by at least `ticks`, counted modulo 65536.
void PauseTicks(platform::Word ticks);
// PauseTicks of 18 x n.
void PauseSeconds(platform::Word n);

}  // namespace signon
