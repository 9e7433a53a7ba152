/*
 * Checks how ReadShortVersion builds ShortVersion from BLG.VER, and how the run ends when that
 * file is missing. Each headless run gets its own ProductDirectory, created first so that the read
 * finds just what the test put there.
 */
#include "setup/short_version.h"

#include <gtest/gtest.h>

#include "setup/launcher_state.h"
#include "setup/tests/product_directory.h"
#include "tests/support/headless.h"

namespace setup {

namespace {

namespace headless = platform::headless;

// "4.21 release" gives "4.2" and "07 build" gives "07", joined to "4.207"; a line that is too
// short gives what it has.
TEST(ReadShortVersion, TakesThreeCharactersOfLine2AndTwoOfLine3) {
  const struct {
    const char* file;
    const char* version;
  } cases[] = {
      {"Brightledge\r\n4.21 release\r\n07 build\r\n", "4.207"},
      {"Brightledge\r\nAB\r\nC\r\n", "ABC"},
      {"Brightledge\n4.21\n07\n", "4.207"},
      {"Brightledge\r\n\r\n12\r\n", "12"},  // an empty line 2 leaves the line 3 part
      {"Brightledge\r\n4.21", "4.2"},       // fewer than three lines: empty parts
      {"Brightledge\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    ProductDirectory site;
    site.Write("BLG.VER", c.file);
    headless::Reset();
    // A leftover value makes the cases that expect an empty result prove that the variable is
    // really overwritten.
    ShortVersion = "old";
    headless::Outcome outcome = headless::Run(ReadShortVersion);
    EXPECT_EQ(outcome.end, headless::Outcome::End::Exited) << c.file;
    EXPECT_EQ(ShortVersion.view(), c.version) << c.file;
  }
}

TEST(ReadShortVersion, AMissingFileEndsWithTheFileErrorReport) {
  ProductDirectory site;
  headless::Reset();
  testing::internal::CaptureStderr();
  headless::Outcome outcome = headless::Run(ReadShortVersion);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.end, headless::Outcome::End::Exited);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(report.find("BLG.VER"), std::string::npos) << report;
}

}  // namespace

}  // namespace setup
