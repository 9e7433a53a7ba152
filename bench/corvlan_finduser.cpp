// FindUser for the ID of the last record of a register of 65,535 users, against cat reading the same
// file, in one run. Prints the medians and their ratio; the goal is at most 3.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "signon/program_state.h"
#include "signon/user_register.h"
#include "tests/support/register_record.h"

// Passed to posix_spawnp so that cat runs with this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 65535;
// Odd, so the median is a real measurement: index 10 of the 21 sorted times.
constexpr int kRuns = 21;

// Writes U1 to U65535 in order, each ID once, so the ID main looks for can match only the last
// record.
void WriteRegister(const fs::path& path) {
  std::string bytes;
  // Room for 52 bytes a record, 3,407,820 in all, so the appends need not keep regrowing the
  // string.
  bytes.reserve(std::size_t{kRecords} * 52);
  // The ID appended, not "U" + ...: GCC 12 in a Release build warns about the operator+ form.
  for (int i = 1; i <= kRecords; ++i) {
    bytes += RecordBytes(std::string("U").append(std::to_string(i)), "SOME USER");
  }
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

template <typename Work>
double MedianSeconds(Work work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Runs one cat and waits for it, so its process start-up is part of the time. Its output is
// redirected in the child only, leaving this process's own stdout alone.
void Cat(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"cat", path.c_str(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "cat", &actions, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
  int status = 0;
  waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

}  // namespace

int main() {
  // A writable array, because mkdtemp replaces the X's in place; afterwards it holds the real
  // directory name.
  char pattern[] = "/tmp/corvlan-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path root = pattern;
  fs::create_directory(root / "SYS");
  const fs::path registerPath = root / "SYS" / "USERID.FIL";
  WriteRegister(registerPath);
  // Must come before the look-ups: the sign-on code is given its own path constant, not
  // registerPath, and has to reach the register just written.
  fs::current_path(root);
  platform::runtime::AssignRecords(signon::UserRegister, signon::kUserRegisterPath,
                                   sizeof(signon::UserRecord));
  // Padded with blanks to eight characters.
  signon::UserId = "U65535  ";

  const double find = MedianSeconds([] {
    // Checked on every run, so a miss or a hit on another record aborts instead of yielding a
    // time. Record numbers count from 1, making the last one equal to kRecords.
    if (!signon::FindUser() || signon::RecordNumber != kRecords) std::abort();
  });
  const double cat = MedianSeconds([&] { Cat(registerPath.string()); });

  std::printf("register of %d records (%zu bytes), median of %d runs\n", kRecords,
              static_cast<std::size_t>(fs::file_size(registerPath)), kRuns);
  std::printf("FindUser of the last ID  %8.3f ms\n", find * 1e3);
  std::printf("cat of the register      %8.3f ms\n", cat * 1e3);
  std::printf("ratio FindUser / cat     %8.2f  (goal: at most 3)\n", find / cat);
  // Leave the scratch directory before deleting it.
  fs::current_path("/");
  fs::remove_all(root);
}
