/*
 * Runs RunProgram, Terminate and TerminateNormally under headless::Run, which reports in an
 * Outcome how the code ended. The fixture supplies one program file to start, so a start can
 * succeed for that name and fail for others.
 */
#include "toolbox/dos/programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using platform::Status;

namespace toolbox {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using End = headless::Outcome::End;

// A directory holding a program TAXORBIT.EXE, as the current directory.
class Programs : public InTempDir {
 protected:
  void SetUp() override {
    MakeFile("TAXORBIT.EXE", "#!/bin/sh\n");
    // The file needs execute permission to count as a program that can be started.
    fs::permissions(dir_ / "TAXORBIT.EXE", fs::perms::owner_all);
    headless::Reset();
  }
};

TEST_F(Programs, RunProgramSplitsAtTheFirstSpace) {
  struct Case {
    const char* commandLine;
    std::vector<std::string> arguments;
  };
  // Just the first space is dropped; the rest travels as one argument, inner and leading spaces
  // included. An empty tail gives no argument at all.
  const Case cases[] = {
      {"TAXORBIT", {}},
      {"TAXORBIT JOHN *", {"JOHN *"}},
      {"TAXORBIT JOHN /M *", {"JOHN /M *"}},
      {"TAXORBIT  X", {" X"}},
      {"taxorbit.exe ", {}},  // the launcher's command with an empty tail
  };
  for (const Case& c : cases) {
    headless::Outcome outcome = headless::Run([&] { RunProgram(c.commandLine); });
    ASSERT_EQ(outcome.end, End::Started) << c.commandLine;
    EXPECT_EQ(fs::path(outcome.program).filename(), "TAXORBIT.EXE") << c.commandLine;
    EXPECT_EQ(outcome.arguments, c.arguments) << c.commandLine;
  }
}

TEST_F(Programs, RunProgramReturnsTheStatusWhenTheStartFails) {
  // The leading space puts the split at position 0, which leaves an empty program name.
  for (const char* commandLine : {" TAXORBIT", "NOSUCH JOHN *", ""}) {
    Status status = 0;
    headless::Outcome outcome = headless::Run([&] { status = RunProgram(commandLine); });
    // After a failed start RunProgram comes back and the lambda runs to its end, which counts as
    // Exited.
    EXPECT_EQ(outcome.end, End::Exited) << commandLine;
    EXPECT_NE(status, 0) << commandLine;
  }
}

TEST_F(Programs, TerminateEndsWithTheExitCode) {
  headless::Outcome outcome = headless::Run([] { Terminate(99); });
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
  outcome = headless::Run([] { TerminateNormally(); });
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
}

}  // namespace toolbox
