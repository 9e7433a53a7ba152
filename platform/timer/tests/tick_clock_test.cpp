#include "platform/timer/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::timer {
namespace {

TEST(TickClock, TimerChipRate) {
  EXPECT_EQ(TicksAt(0), 0);
  EXPECT_EQ(TicksAt(54925000), 0);   // just short of one tick (54.9254 ms)
  EXPECT_EQ(TicksAt(54926000), 1);
  EXPECT_EQ(TicksAt(1000000000), 18);  // 18.2 a second
  EXPECT_EQ(TicksAt(3600LL * 1000000000), 65543 & 0xFFFF);  // an hour: 65543 ticks, low 16 bits
  // A monotonic clock a year on still gives the exact count.
  const std::int64_t year = 365LL * 86400 * 1000000000;
  EXPECT_EQ(TicksAt(year), static_cast<Word>((365LL * 86400 * 1193182 / 65536) & 0xFFFF));
}

}  // namespace
}  // namespace platform::timer
