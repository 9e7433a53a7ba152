/*
 * Feeds command tails to the token reader and the option reader, then checks the leftover text,
 * the token and the launcher's global flags. The option cases go through headless::Reset, which
 * supplies the video mode and the arguments that the tail is made from. The token cases pass their
 * own strings and need no such set-up.
 */
#include "setup/launcher_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/command_tail.h"
#include "setup/launcher_state.h"
#include "tests/support/headless.h"

using platform::Byte;

using platform::runtime::PString;

namespace setup {

namespace {

namespace headless = platform::headless;

struct TokenCase {
  std::string source;
  std::string before;  // destination before the call
  std::string token;
  std::string rest;
};

TEST(NextToken, TakesOneTokenOffTheFront) {
  const TokenCase cases[] = {
      {"  JOE /M *", "", "JOE", " /M *"},
      {" *", "JOE", "*", ""},
      {"", "JOE", "JOE", ""},     // no token left: the last one stays
      {"   ", "JOE", "JOE", ""},  // blanks only are eaten
      {"\t*", "JOE", "JOE", "\t*"},  // a tab is neither blank nor token
      {"JOE\t*", "", "JOE", "\t*"},
      {" ABCDEFGHIJKLMNOP *", "", "ABCDEFGHIJK", " *"},  // 11 kept, the rest eaten all the same
      {" AB\x80" "CD", "", "AB", "\x80" "CD"},
  };
  for (const TokenCase& c : cases) {
    PString<81> source = std::string_view(c.source);
    PString<11> token = std::string_view(c.before);
    // The size is one more than the characters the token holds: 12 for a PString<11>.
    NextToken(source, token, 12);
    EXPECT_EQ(token.view(), c.token) << '"' << c.source << '"';
    EXPECT_EQ(source.view(), c.rest) << '"' << c.source << '"';
  }
}

// The first call takes "ID" and leaves "\t*"; the next two meet the tab at once and change neither
// string.
TEST(NextToken, AnotherCallStopsAtTheSameCharacter) {
  PString<81> source = " ID\t*";
  PString<11> token;
  NextToken(source, token, 12);
  NextToken(source, token, 12);
  NextToken(source, token, 12);
  EXPECT_EQ(token.view(), "ID");
  EXPECT_EQ(source.view(), "\t*");
}

struct OptionsCase {
  std::vector<std::string> arguments;
  Byte videoMode;
  bool askQuestions;
  bool networkInstall;
  bool useMonochrome;
};

TEST(ReadLauncherOptions, ReadsTheTokensOfTheTail) {
  // A star counts as the second or third token, and a lone one is still the token at the later
  // reads. Mode 7 gives monochrome without "/M". A star with text behind it is cut to
  // "*ABCDEFGHIJ", which is no longer "*".
  const OptionsCase cases[] = {
      {{}, 3, true, false, false},
      {{}, 7, true, false, true},
      {{""}, 3, false, false, false},       // one blank is a command line
      {{"", ""}, 7, false, false, true},
      {{"JOE", "/M", "*"}, 3, false, true, true},
      {{"JOE", "*"}, 3, false, true, false},
      {{"JOE", "*"}, 7, false, true, true},
      {{"JOE", "/M"}, 3, false, false, true},
      {{"JOE", "*", "/M"}, 3, false, true, false},  // "/M" only in second place
      {{"JOE", "/m"}, 3, false, false, false},
      {{"JOE", "/m", "*"}, 3, false, true, false},
      {{"*"}, 3, false, true, false},   // the one token stays for the later calls
      {{"/M"}, 3, false, false, true},
      {{"JOE\t*"}, 3, false, false, false},  // the tab stops the reading: the ID stays the token
      {{"JOE", "\t*"}, 3, false, false, false},
      {{"JOE", "/MONOCHROME", "*"}, 3, false, true, false},
      {{"JOE", "*ABCDEFGHIJKLMNOP"}, 3, false, false, false},
      {{"ABCDEFGHIJKLMNOPQRSTU", "*"}, 3, false, true, false},
  };
  for (const OptionsCase& c : cases) {
    headless::Reset({c.videoMode, c.arguments});
    ReadLauncherOptions();
    std::string tail;
    // One blank goes before each argument, so {""} gives " " and {} gives an empty tail; only the
    // empty one asks questions.
    for (const std::string& argument : c.arguments) tail += " " + argument;
    SCOPED_TRACE('"' + tail + "\" in mode " + std::to_string(c.videoMode));
    EXPECT_EQ(AskQuestions, c.askQuestions);
    EXPECT_EQ(NetworkInstall, c.networkInstall);
    EXPECT_EQ(UseMonochrome, c.useMonochrome);
    EXPECT_FALSE(TallyforgeUser);
    EXPECT_EQ(SavedTail.view(), tail);
  }
}

TEST(ReadLauncherOptions, ALongTailIsKeptWholeAndReadInItsFirst81Characters) {
  const std::string id(76, 'U');  // " " + 76 + " /M" ends at character 80, " *" at 82
  headless::Reset({3, {id, "/M", "*", std::string(40, 'X')}});
  ReadLauncherOptions();
  EXPECT_TRUE(UseMonochrome);
  // Character 81 is the blank before the star, so the third read finds no token and "/M" stays.
  EXPECT_FALSE(NetworkInstall);
  EXPECT_EQ(SavedTail.view(), " " + id + " /M * " + std::string(40, 'X'));
  EXPECT_EQ(SavedTail.size(), 123u);

  headless::Reset({3, {std::string(125, 'V')}});
  ReadLauncherOptions();
  EXPECT_EQ(SavedTail.size(), 126u);
}

TEST(GetCommandTail, KeepsTheTailAsDosStoredItUpToTheSize) {
  headless::Reset({3, {"JOE", "*"}});
  PString<81> tail = "old";
  GetCommandTail(tail, 82);
  EXPECT_EQ(tail.view(), " JOE *");
  // Size 4 leaves room for three characters, the leading blank included.
  PString<3> shortTail;
  GetCommandTail(shortTail, 4);
  EXPECT_EQ(shortTail.view(), " JO");

  // An empty tail must replace the " JOE *" still held from the first call.
  headless::Reset({3, {}});
  GetCommandTail(tail, 82);
  EXPECT_TRUE(tail.empty());
}

}  // namespace

}  // namespace setup
