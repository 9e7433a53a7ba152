#include "platform/command_tail.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"

namespace platform {
namespace {

TEST(CommandTail, BuiltFromArguments) {
  EXPECT_EQ(BuildCommandTail({}), "");
  EXPECT_EQ(BuildCommandTail({"SMITHJ"}), " SMITHJ");
  EXPECT_EQ(BuildCommandTail({"SMITHJ", "/M", "*"}), " SMITHJ /M *");
  EXPECT_EQ(BuildCommandTail({""}), " ");
  // Longer than the 127 characters DOS keeps: whole, for the program to decide.
  EXPECT_EQ(BuildCommandTail({std::string(200, 'x'), "y"}), " " + std::string(200, 'x') + " y");
}

TEST(CommandTail, SplitAtBlanksAndTabs) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitCommandTail(""), Words{});
  EXPECT_EQ(SplitCommandTail("   \t "), Words{});
  EXPECT_EQ(SplitCommandTail(" SMITHJ /M *"), (Words{"SMITHJ", "/M", "*"}));
  EXPECT_EQ(SplitCommandTail("\ta  b\t\tc "), (Words{"a", "b", "c"}));
}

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
}  // namespace platform
