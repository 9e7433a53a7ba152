// The BIOS tick count as a function of time: the timer chip's 1193182 Hz divided by 65536. Pure.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace platform::timer {

// The low 16 bits of the ticks in `nanoseconds` (of the monotonic clock).
Word TicksAt(std::int64_t nanoseconds);

}  // namespace platform::timer
