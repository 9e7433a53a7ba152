// A real critical error: the marker file on a write-protected disk, a read-only tmpfs in a private
// mount namespace of a child process.
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "setup/launcher.h"
#include "tests/support/child_process.h"
#include "tests/support/headless.h"
#include "tests/support/private_tmpfs.h"
#include "tests/support/temp_dir.h"
#include "toolbox/dos/programs.h"

namespace setup {

using namespace toolbox;

namespace {

namespace headless = platform::headless;
using End = headless::Outcome::End;

struct Seen {
  int end = -1;
  int exitCode = -1;
  std::string row10;  // columns 20..59, the box's message lines
  std::string row11;
  std::size_t keysLeft = 0;
  bool blgExe = false;
  std::string taxorbit;
};

bool MountReadOnlySite(const std::filesystem::path& site) {
  if (!MountPrivateTmpfs(site.c_str(), 0, "size=1m")) return false;
  std::ofstream(site / "BLG.VER") << "Brightledge\r\n4.21\r\n07\r\n";
  std::ofstream(site / "BLG.EXE") << "the main program";
  std::ofstream(site / "TAXORBIT.EXE") << "the launcher";
  return mount(nullptr, site.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Runs the launcher with no command line and the keys in a child; what it saw comes back through a pipe.
// questions: the answers typed at the popups; box: the keys typed at the critical-error box.
Seen LaunchOnReadOnlySite(const std::filesystem::path& site, const std::string& questions,
                          const std::string& box) {
  ChildOutcome child = RunChild([&](int channel) {
    std::ostringstream report;
    if (!MountReadOnlySite(site)) {
      report << "mount failed\n";
    } else {
      std::filesystem::current_path(site);
      setenv("COMSPEC", BLG_COMMAND_COM, 1);
      headless::Reset({3, {}});
      headless::Type(questions);
      headless::TypeWhenAsked(box);
      headless::Outcome outcome = headless::Run([] {
        RunLauncher();
        TerminateNormally();
      });
      report << static_cast<int>(outcome.end) << '\n'
             << outcome.exitCode << '\n'
             << headless::RowText(10).substr(20, 40) << '\n'
             << headless::RowText(11).substr(20, 40) << '\n'
             << headless::KeysLeft() << '\n'
             << std::filesystem::exists(site / "BLG.EXE") << '\n'
             << ReadHostFile(site / "TAXORBIT.EXE") << '\n';
    }
    std::string text = report.str();
    ssize_t written = write(channel, text.data(), text.size());
    return written == static_cast<ssize_t>(text.size()) ? 0 : 1;
  });
  const std::string& text = child.report;
  EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);

  Seen seen;
  std::istringstream lines(text);
  std::string end, code, keysLeft, blgExe;
  std::getline(lines, end);
  EXPECT_NE(end, "mount failed");
  std::getline(lines, code);
  std::getline(lines, seen.row10);
  std::getline(lines, seen.row11);
  std::getline(lines, keysLeft);
  std::getline(lines, blgExe);
  std::getline(lines, seen.taxorbit);
  seen.end = std::atoi(end.c_str());
  seen.exitCode = std::atoi(code.c_str());
  seen.keysLeft = std::strtoul(keysLeft.c_str(), nullptr, 10);
  seen.blgExe = blgExe == "1";
  return seen;
}

class ReadOnlyDisk : public InTempDir {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a read-only tmpfs in a private mount namespace needs root";
  }
};

const std::string kWriteProtected = "\xB3 Disk Write Protected Writing Drive C \xB3";
const std::string kAdvice = "\xB3 Remove Write-Protect Tab" + std::string(13, ' ') + "\xB3";

TEST_F(ReadOnlyDisk, TheMarkerFileShowsTheBoxAndRetryShowsItAgain) {
  for (const char* keys : {"", "r", "rR"}) {
    Seen seen = LaunchOnReadOnlySite(dir_, "yy", keys);
    EXPECT_EQ(seen.end, static_cast<int>(End::InputExhausted)) << keys;
    EXPECT_EQ(seen.row10, kWriteProtected) << keys;
    EXPECT_EQ(seen.row11, kAdvice) << keys;
    EXPECT_EQ(seen.keysLeft, 0u);
  }
}

TEST_F(ReadOnlyDisk, AbortEndsWithExitCode0AndLeavesTheMainProgramAsShipped) {
  for (const char* keys : {"a", "rA"}) {
    Seen seen = LaunchOnReadOnlySite(dir_, "yy", keys);
    EXPECT_EQ(seen.end, static_cast<int>(End::Exited)) << keys;
    EXPECT_EQ(seen.exitCode, 0);
    EXPECT_EQ(seen.keysLeft, 0u);
    EXPECT_TRUE(seen.blgExe);
    EXPECT_EQ(seen.taxorbit, "the launcher");
    // The box is gone: the screen under it is the title screen's cleared rows again.
    EXPECT_EQ(seen.row10, std::string(40, ' '));
  }
}

}  // namespace

}  // namespace setup
