// 2,000 client files in one directory, each read, written under DATA and deleted, through the DOS
// services (names found by a search, case-blind look-ups), against cp copying the same files into
// another directory, and against the same work done straight on the host in this process. Prints
// the times and the ratios; the goal is at most 2 against cp.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

using platform::Status;

// POSIX leaves this declaration to the program; posix_spawnp needs it to hand the child this
// process's environment.
extern char** environ;

namespace fs = std::filesystem;
using namespace platform::dos;

namespace {

constexpr int kFiles = 2000;

// Gives each contender an identical set, client0.int to client1999.int, 2,000 bytes apiece. The
// lower-case ".int" matters: Host() compares the ending exactly. A failed open or a short write
// aborts, so no timing runs on a partial set.
void Populate(const fs::path& dir) {
  fs::create_directories(dir);
  const std::string contents(2000, 'x');
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = (dir / ("client" + std::to_string(i) + ".int")).string();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) std::abort();
    close(fd);
  }
}

void Copy(const char* from, const char* to) {
  char buffer[4096];
  const int in = open(from, O_RDONLY);
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) std::abort();
  for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;) {
    if (write(out, buffer, static_cast<std::size_t>(got)) != got) std::abort();
  }
  close(in);
  close(out);
}

// cp of every file of `from` into `to`, as one run of the program.
double CopyWithCp(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  // The trailing "/." makes cp copy the directory's contents. Since the target already exists, a
  // plain path would put a "cp" directory inside it instead.
  const std::string source = (from / ".").string();
  const std::string target = to.string();
  const char* argv[] = {"cp", "-R", source.c_str(), target.c_str(), nullptr};
  // The clock starts before the spawn and stops after the wait, so cp's start-up and exit are
  // counted, but making the target directory is not.
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Works on the current directory, so main must change into the set first. The names are all
// gathered before the first unlink, so the listing is never read while its entries are being
// removed.
double Host() {
  const auto start = std::chrono::steady_clock::now();
  mkdir("data", 0777);
  DIR* dir = opendir(".");
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() > 4 && name.ends_with(".int")) names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    // "client7.int" becomes "data/client7.txp"; the length test above guarantees a stem of at
    // least one character.
    Copy(name.c_str(), ("data/" + name.substr(0, name.size() - 4) + ".txp").c_str());
    unlink(name.c_str());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Unlike Host(), this deletes files while the search is still running, so FindNext has to carry on
// correctly from the record after its file is gone. The directory is made as "data" but addressed
// as "DATA", which exercises the case-blind look-up.
double Dos() {
  const auto start = std::chrono::steady_clock::now();
  SearchRecord record{};
  for (Status s = FindFirst("*.int", 0xFFFF, record); s == kOk; s = FindNext(record)) {
    // Asked for on every pass and inside the timing; the result is ignored because the directory
    // is already there from the second pass on.
    MakeDirectory("data");
    const std::string name = FoundName(record);
    const std::string output = "DATA\\" + name.substr(0, name.size() - 4) + ".TXP";
    Handle in = 0;
    Handle out = 0;
    if (Open(name.c_str(), kAccessRead | kDenyNone, in) != kOk || Create(output.c_str(), 0, out) != kOk) std::abort();
    char buffer[4096];
    std::size_t got = 0;
    std::size_t put = 0;
    // A 2,000-byte file takes two calls: one returning 2,000 bytes, then one returning 0, which
    // ends the loop.
    while (Read(in, buffer, sizeof buffer, got) == kOk && got > 0) {
      if (Write(out, buffer, got, put) != kOk) std::abort();
    }
    Close(in);
    Close(out);
    if (Delete(name.c_str()) != kOk) std::abort();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const fs::path base = fs::temp_directory_path() / ("blg-bench-" + std::to_string(getpid()));
  // Three separate sets, because Host() and Dos() use up the files they work on.
  Populate(base / "host");
  Populate(base / "dos");
  Populate(base / "cp");
  const double cp = CopyWithCp(base / "cp", base / "copy");
  fs::current_path(base / "host");
  const double host = Host();
  fs::current_path(base / "dos");
  const double dos = Dos();
  // Step out of the tree before it is removed, since the current directory is still inside it.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(base);
  std::printf("%d files: cp %.3f s, straight on the host %.3f s, DOS services %.3f s\n", kFiles, cp, host, dos);
  std::printf("DOS services against cp: %.2f (goal: at most 2); against the host: %.2f\n", dos / cp, dos / host);
  return 0;
}
