// The BIOS tick count on the host's monotonic clock, and the sleep until its next tick.
#include "platform/terminal/clock.h"

#include <poll.h>
#include <time.h>

#include <cmath>
#include <random>

#include "platform/display/video.h"
#include "platform/terminal/signals.h"
#include "platform/timer/tick_clock.h"

namespace platform::terminal::clock {

namespace {

// Each machine's timer ticks in its own phase. Programs that share the host's clock would otherwise
// all see a tick at the same instant, and waits timed on the tick count (the sign-on's lock retries)
// would wake together and collide again and again.
std::int64_t TimerPhase() {
  static const std::int64_t phase = static_cast<std::int64_t>(std::random_device{}() % 54925000u);
  return phase;
}

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + TimerPhase();
}

// Rounded up, so that the wake-up falls just after the tick.
int MillisecondsToNextTick(std::int64_t nanoseconds) {
  constexpr double kTickNanoseconds = 65536.0 * 1e9 / 1193182.0;
  const double intoTick = std::fmod(static_cast<double>(nanoseconds), kTickNanoseconds);
  return static_cast<int>((kTickNanoseconds - intoTick) / 1e6) + 1;
}

}  // namespace

Word Ticks() { return timer::TicksAt(MonotonicNanoseconds()); }

void WaitForNextTick() {
  display::FlushScreen();
  const Word start = Ticks();
  while (Ticks() == start) {
    signals::AtWaitPoint();
    // Sleeps until about the next tick, on the signal pipe so that a noted signal is seen at once.
    pollfd wake{signals::WakeDescriptor(), POLLIN, 0};
    poll(&wake, wake.fd >= 0 ? 1 : 0, MillisecondsToNextTick(MonotonicNanoseconds()));
  }
}

}  // namespace platform::terminal::clock
