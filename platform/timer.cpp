#include "platform/timer.h"

#include <poll.h>
#include <time.h>

#include <cmath>

#include "platform/headless_console.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/tick_clock.h"
#include "platform/video.h"

namespace platform {

namespace {

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Rounded up, so that the wake-up falls just after the tick.
int MillisecondsToNextTick(std::int64_t nanoseconds) {
  constexpr double kTickNanoseconds = 65536.0 * 1e9 / 1193182.0;
  const double intoTick = std::fmod(static_cast<double>(nanoseconds), kTickNanoseconds);
  return static_cast<int>((kTickNanoseconds - intoTick) / 1e6) + 1;
}

}  // namespace

Word BiosTickCount() {
  if (session::Headless()) return headless::internal::Ticks();
  return TicksAt(MonotonicNanoseconds());
}

void WaitForNextTick() {
  if (session::Headless()) {
    headless::internal::PassTick();
    return;
  }
  FlushScreen();
  const Word start = BiosTickCount();
  while (BiosTickCount() == start) {
    signals::AtWaitPoint();
    // Sleeps until about the next tick, on the signal pipe so that a noted signal is seen at once.
    pollfd wake{signals::WakeDescriptor(), POLLIN, 0};
    poll(&wake, wake.fd >= 0 ? 1 : 0, MillisecondsToNextTick(MonotonicNanoseconds()));
  }
}

}  // namespace platform
