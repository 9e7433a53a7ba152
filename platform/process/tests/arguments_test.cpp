#include "platform/process/arguments.h"

#include <gtest/gtest.h>

namespace platform::process {
namespace {

TEST(CommandTail, BuiltFromArguments) {
  EXPECT_EQ(BuildCommandTail({}), "");
  EXPECT_EQ(BuildCommandTail({"SMITHJ"}), " SMITHJ");
  EXPECT_EQ(BuildCommandTail({"SMITHJ", "/M", "*"}), " SMITHJ /M *");
  // An empty argument still gets its blank, so this tail differs from the one without arguments.
  EXPECT_EQ(BuildCommandTail({""}), " ");
  // Longer than the 127 characters DOS keeps: whole, for the program to decide.
  EXPECT_EQ(BuildCommandTail({std::string(200, 'x'), "y"}), " " + std::string(200, 'x') + " y");
}

TEST(CommandTail, SplitAtBlanksAndTabs) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(SplitCommandTail(""), Words{});
  // Separators alone give no words, not one empty word.
  EXPECT_EQ(SplitCommandTail("   \t "), Words{});
  EXPECT_EQ(SplitCommandTail(" SMITHJ /M *"), (Words{"SMITHJ", "/M", "*"}));
  EXPECT_EQ(SplitCommandTail("\ta  b\t\tc "), (Words{"a", "b", "c"}));
}

}  // namespace
}  // namespace platform::process
