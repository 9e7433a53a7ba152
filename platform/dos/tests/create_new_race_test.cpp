// Create new as a lock between processes: of 32 processes that try at once, exactly one wins.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

using platform::Status;

using namespace platform::dos;

namespace {

constexpr int kProcesses = 32;
constexpr int kRounds = 200;

enum : char { kLost = 'l', kWon = 'w', kFailed = 'f' };

// One contender: waits for each round's start, tries, reports, until its start pipe closes.
[[noreturn]] void Contend(int start, int results, int number) {
  // Half spell the name in upper case, half in mixed case: both are the one DOS name.
  const char* path = number % 2 == 0 ? "SYS\\USERLOCK.LOK" : ".\\sys\\UserLock.Lok";
  char go = 0;
  while (read(start, &go, 1) == 1) {
    Handle handle = 0;
    const Status status = CreateNew(path, 0, handle);
    char outcome = status == kFileExists ? kLost : kFailed;
    if (status == kOk) outcome = Close(handle) == kOk ? kWon : kFailed;
    if (write(results, &outcome, 1) != 1) _exit(2);
  }
  _exit(0);
}

}  // namespace

class DosCreateNewRace : public InTempDir {};

TEST_F(DosCreateNewRace, ExactlyOneWinnerEachRound) {
  MakeDir("sys");
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  std::array<int, kProcesses> starts{};
  std::array<pid_t, kProcesses> children{};
  for (int i = 0; i < kProcesses; ++i) {
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      close(start[1]);
      close(results[0]);
      for (int j = 0; j < i; ++j) close(starts[j]);
      Contend(start[0], results[1], i);
    }
    close(start[0]);
    starts[i] = start[1];
  }
  close(results[1]);
  int roundsWithOneWinner = 0;
  for (int round = 0; round < kRounds; ++round) {
    const char go = 'g';
    for (int start : starts) ASSERT_EQ(write(start, &go, 1), 1);
    int won = 0;
    int failed = 0;
    for (int i = 0; i < kProcesses; ++i) {
      char outcome = 0;
      ASSERT_EQ(read(results[0], &outcome, 1), 1);
      won += outcome == kWon;
      failed += outcome == kFailed;
    }
    EXPECT_EQ(failed, 0) << "round " << round;
    roundsWithOneWinner += won == 1;
    EXPECT_EQ(std::filesystem::file_size(Host("sys/USERLOCK.LOK")), 0u);
    ASSERT_EQ(Delete("SYS\\USERLOCK.LOK"), kOk);
  }
  for (int start : starts) close(start);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  close(results[0]);
  EXPECT_EQ(roundsWithOneWinner, kRounds);
}
