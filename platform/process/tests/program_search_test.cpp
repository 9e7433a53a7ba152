#include "platform/process/program_search.h"

#include <gtest/gtest.h>

using platform::process::program_search::CandidateNames;
using platform::process::program_search::PathDirectories;
using platform::process::program_search::SearchedAlongPath;

TEST(ProgramSearch, ExtensionOfTheLastComponentDecidesTheNamesTried) {
  struct Case {
    const char* name;
    std::vector<std::string> tried;
  } cases[] = {
      {"TAXORBIT", {"TAXORBIT.com", "TAXORBIT.exe"}},
      {"taxorbit.exe", {"taxorbit.exe"}},
      {"PROG.BAT", {"PROG.BAT"}},
      {"..\\BIN\\PROG", {"..\\BIN\\PROG.com", "..\\BIN\\PROG.exe"}},  // dots of a directory do not count
      {"SUB.DIR\\PROG", {"SUB.DIR\\PROG.com", "SUB.DIR\\PROG.exe"}},
      {"C:PROG", {"C:PROG.com", "C:PROG.exe"}},
  };
  // The cases share this one check, so the name is printed to tell which failed.
  for (const Case& c : cases) EXPECT_EQ(CandidateNames(c.name), c.tried) << c.name;
}

// A leading ".\" is still searched, as only a separator in first place roots the name. "A" has no
// second character, so the length must be tested before the colon is looked for.
TEST(ProgramSearch, RootedAndDriveNamesAreNeverSearchedAlongPath) {
  struct Case {
    const char* name;
    bool searched;
  } cases[] = {
      {"TAXORBIT", true},  {".\\TAXORBIT", true}, {"BIN\\TAXORBIT", true}, {"\\TAXORBIT", false},
      {"/bin/prog", false}, {"C:TAXORBIT", false}, {"d:\\X", false},       {"A", true},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchedAlongPath(c.name), c.searched) << c.name;
}

TEST(ProgramSearch, PathSplitsAtColonsInOrderDroppingEmptyEntries) {
  // The double colon makes an empty entry, which is dropped; "relative" is kept as written, not
  // made absolute.
  EXPECT_EQ(PathDirectories("/opt/blg/bin:/usr/bin::relative:"),
            (std::vector<std::string>{"/opt/blg/bin", "/usr/bin", "relative"}));
  EXPECT_TRUE(PathDirectories("").empty());
  // A directory with blanks or semicolons is one entry: only ':' separates.
  EXPECT_EQ(PathDirectories("/a b;c"), (std::vector<std::string>{"/a b;c"}));
}
