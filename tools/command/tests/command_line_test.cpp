/*
 * Checks how a line is split into command, parameters and redirection target, and which
 * redirections make it invalid. The tables call the parser directly, so no command is run.
 */
#include "tools/command/command_line.h"

#include <gtest/gtest.h>

using command::ParseCommandLine;

// The line with "it's ""x.int shows that quotes just switch on and off: the pair in the middle
// adds no character, and the last one may stay open.
TEST(CommandLine, WordsRedirectionAndQuotes) {
  struct Case {
    const char* line;
    const char* command;
    std::vector<std::string> parameters;
    std::optional<std::string> redirection;
  } cases[] = {
      {"Attrib -R Corvlan.exe > Nul", "Attrib", {"-R", "Corvlan.exe"}, "Nul"},
      {"Rename BLG.exe Taxorbit.exe > Nul", "Rename", {"BLG.exe", "Taxorbit.exe"}, "Nul"},
      {"MD .\\SYS", "MD", {".\\SYS"}, std::nullopt},
      {"del x >out.txt", "del", {"x"}, "out.txt"},
      {"del x>out.txt", "del", {"x"}, "out.txt"},
      {"  \tdel\t \"a b.int\"  ", "del", {"a b.int"}, std::nullopt},
      {"ren \"it's \"\"x.int", "ren", {"it's x.int"}, std::nullopt},
      {"del \"a>b\" > \"o u\"", "del", {"a>b"}, "o u"},
      // Characters a shell would act on are parts of names here.
      {"del a;touch pwned", "del", {"a;touch", "pwned"}, std::nullopt},
      {"del $(touch pwned)|x&y`z`", "del", {"$(touch", "pwned)|x&y`z`"}, std::nullopt},
      {"", "", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    command::CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_TRUE(parsed.valid) << c.line;
    EXPECT_EQ(parsed.command, c.command) << c.line;
    EXPECT_EQ(parsed.parameters, c.parameters) << c.line;
    EXPECT_EQ(parsed.redirection, c.redirection) << c.line;
  }
}

// The target must be exactly one word that is not empty, so a doubled '>' and a second redirection
// are refused as well.
TEST(CommandLine, RedirectionWithoutOneTargetIsInvalid) {
  for (const char* line : {"del x >", "del x > ", "del x >>y", "del x > a > b", "del x > \"\""}) {
    EXPECT_FALSE(ParseCommandLine(line).valid) << line;
  }
}
