#include "platform/timer/tick_clock.h"

namespace platform::timer {

Word TicksAt(std::int64_t nanoseconds) {
  constexpr std::int64_t kTimerHz = 1193182;
  constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
  // Whole seconds and the rest apart, so that the product cannot overflow.
  const std::int64_t seconds = nanoseconds / kNanosecondsPerSecond;
  const std::int64_t rest = nanoseconds % kNanosecondsPerSecond;
  const std::int64_t timerCounts = seconds * kTimerHz + rest * kTimerHz / kNanosecondsPerSecond;
  return static_cast<Word>((timerCounts / 65536) & 0xFFFF);
}

}  // namespace platform::timer
