// Times taxfeed against two baselines run in the same session, turn about, on fresh copies of the
// same corpus: cp copying the files, and safe_copy, which copies them with the steps an import that
// loses nothing must take and no conversion (for the small files also with the looks at each source
// that keep a replaced or changed one from being deleted). On a tmpfs the disk drops out and the
// program's own cost shows; on a disk-backed folder the syncs are most of the cost, and taxfeed is held against
// the safe copy that syncs once per run. Last, the system calls per small file, counted by strace
// (when it is installed) as the difference between a run over 400 files and one over 200.
//   taxfeed_bench [runs] [tmpfs folder] [disk folder]
#include <fcntl.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// An amount as the export writes it: in angle brackets when negative.
std::string Amount(int value, bool negative) {
  std::string text = negative ? "<" : "";
  text += std::to_string(value);
  if (negative) text += '>';
  return text;
}

// A client data file as exported from outside: a header of the client's particulars, then amounts
// under codes drawn from a pool (so codes repeat), bracketed negative amounts, and zoom groups (a code
// with a digit in its fourth column, its text, and a value line); CR LF line ends.
class ClientWriter {
 public:
  explicit ClientWriter(unsigned seed) : random_(seed) {}

  std::string Header(int client) {
    std::string text;
    text += "NAMEClient Number " + std::to_string(client) + "\r\n";
    text += "SSN " + std::to_string(100000000 + client * 7) + "\r\n";
    text += "ADDR" + std::to_string(client % 900 + 1) + " Elm Street, Apt " + std::to_string(client % 40) + "\r\n";
    text += "CITYSpringfield\r\nSTATIL\r\nZIP 62704\r\nFILEmarried filing jointly\r\n";
    return text;
  }

  // One line, or a zoom group of two, of the body.
  std::string BodyLine() {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> amount(1, 99999);
    std::uniform_int_distribution<int> code(0, 159);
    int k = kind(random_);
    if (k < 2) {
      std::string zoom = std::string{"WDIK"[code(random_) % 4], "2SBX"[code(random_) % 4], '-'} +
                         std::to_string(code(random_) % 10);
      return zoom + " from payer number " + std::to_string(amount(random_)) + " of the year\r\n" + "     " +
             Amount(amount(random_), k == 0) + " Payer Name Ltd\r\n";
    }
    int c = code(random_);
    std::string name = {static_cast<char>('A' + c % 26), static_cast<char>('A' + c / 26 % 26),
                        static_cast<char>('A' + (c * 7) % 26), static_cast<char>('A' + (c * 3) % 26)};
    std::string value = Amount(amount(random_), k == 2);
    return name + value + (k == 3 ? " adjusted for the current year" : "") + "\r\n";
  }

 private:
  std::mt19937 random_;
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// `count` client files of about 6 KB, the same ones for the same count.
void GenerateSmall(const fs::path& folder, int count) {
  fs::create_directories(folder);
  ClientWriter writer(1994);
  for (int client = 1; client <= count; ++client) {
    std::string text = writer.Header(client);
    for (int line = 7; line < 232; ++line) text += writer.BodyLine();
    text += "EOF OF CLIENT DATA\r\n";
    char name[32];
    std::snprintf(name, sizeof name, "CL%05d.INT", client);
    WriteFile(folder / name, text);
  }
}

void GenerateBig(const fs::path& folder) {
  fs::create_directories(folder);
  ClientWriter writer(1994);
  std::string text = writer.Header(0);
  while (text.size() < 50u * 1000 * 1000) text += writer.BodyLine();
  WriteFile(folder / "BIGCLIEN.INT", text);
}

double Megabytes(const fs::path& folder) {
  double bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += static_cast<double>(entry.file_size());
  return bytes / 1e6;
}

long Entries(const fs::path& folder) {
  return static_cast<long>(std::distance(fs::directory_iterator(folder), {}));
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// Runs the command in `folder` with no input and its output thrown away; the wall time in seconds.
double Run(const std::vector<std::string>& command, const fs::path& folder) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    Fail("cannot start " + command[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(command[0] + " ended with status " + std::to_string(status));
  return seconds;
}

// Puts what is written in the folder's file system on disk, so that a timed run pays only for its own.
void SyncFileSystem(const fs::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0 || syncfs(descriptor) != 0) Fail("cannot sync " + folder.string());
  close(descriptor);
}

// A contender: makes its fresh folder from the corpus, and then runs in it and checks what it did.
struct Contender {
  std::string name;
  std::function<void(const fs::path& corpus, const fs::path& work)> prepare;
  std::vector<std::string> command;  // run in `work`
  std::function<void(const fs::path& corpus, const fs::path& work)> check;
};

// taxfeed in a product directory holding the corpus, handing over to a main program that ends at once.
Contender Taxfeed() {
  return {"taxfeed",
          [](const fs::path& corpus, const fs::path& work) {
            fs::copy(corpus, work);
            // Written a while ago, as the import takes a client file in: one changed a moment ago
            // is left for the next run.
            const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
            for (const auto& entry : fs::directory_iterator(work)) fs::last_write_time(entry.path(), written);
            fs::create_symlink("/bin/true", work / "TAXORBIT.EXE");
          },
          {TAXFEED_PROGRAM},
          [](const fs::path& corpus, const fs::path& work) {
            if (!fs::is_directory(work / "DATA") || Entries(work / "DATA") != Entries(corpus) ||
                Entries(work) != 2) {
              Fail("taxfeed did not convert every file in " + work.string());
            }
          }};
}

Contender Cp() {
  return {"cp -r",
          [](const fs::path&, const fs::path& work) { fs::create_directories(work); },
          {"cp", "-r", "CORPUS/.", "."},
          [](const fs::path& corpus, const fs::path& work) {
            if (Entries(work) != Entries(corpus)) Fail("cp did not copy every file");
          }};
}

// The safe copy, with one of its options or none.
Contender SafeCopy(const std::string& name, const std::string& option = "") {
  std::vector<std::string> command = {SAFE_COPY_PROGRAM, ".", "DATA"};
  if (!option.empty()) command.insert(command.begin() + 1, option);
  return {name,
          [](const fs::path& corpus, const fs::path& work) {
            fs::copy(corpus, work);
            fs::create_directories(work / "DATA");
          },
          command,
          [](const fs::path& corpus, const fs::path& work) {
            if (Entries(work / "DATA") != Entries(corpus) || Entries(work) != 1)
              Fail("safe_copy left files behind");
          }};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The contenders turn about, each run on a fresh folder; the first is held against each of the
// others run by run, and the median of those ratios is printed beside the medians of the times.
void Compare(const std::string& what, const fs::path& corpus, const fs::path& scratch, int runs, bool onDisk,
             const std::vector<Contender>& contenders, const std::map<std::string, double>& goals) {
  std::vector<std::vector<double>> times(contenders.size());
  fs::create_directories(scratch);
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const Contender& contender = contenders[i];
      const fs::path work = scratch / "work";
      fs::remove_all(work);
      contender.prepare(corpus, work);
      if (onDisk) SyncFileSystem(scratch);
      std::vector<std::string> command = contender.command;
      for (std::string& word : command) {
        if (word.starts_with("CORPUS")) word = corpus.string() + word.substr(6);
      }
      times[i].push_back(Run(command, work));
      contender.check(corpus, work);
    }
  }
  fs::remove_all(scratch / "work");
  std::printf("%s\n", what.c_str());
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    std::printf("  %-20s %9.1f ms", contenders[i].name.c_str(), Median(times[i]) * 1e3);
    if (i > 0) {
      std::vector<double> ratios;
      for (int run = 0; run < runs; ++run) ratios.push_back(times[0][run] / times[i][run]);
      std::printf("   taxfeed / %-20s %5.2f", contenders[i].name.c_str(), Median(ratios));
      if (const auto goal = goals.find(contenders[i].name); goal != goals.end()) {
        std::printf("  (goal <= %.1f)", goal->second);
      }
    }
    std::printf("\n");
  }
}

bool OnPath(const std::string& program) {
  const char* const path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool OnTmpfs(const fs::path& folder) {
  struct statfs info {};
  return statfs(folder.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// The system calls a command makes, by name, as strace -c counts them over the whole process tree.
std::map<std::string, double> CountCalls(const Contender& contender, const fs::path& corpus,
                                         const fs::path& work) {
  fs::remove_all(work);
  fs::create_directories(work.parent_path());
  contender.prepare(corpus, work);
  const fs::path summary = work.parent_path() / "strace.txt";
  std::vector<std::string> command = {"strace", "-f", "-c", "-o", summary.string(), "--"};
  command.insert(command.end(), contender.command.begin(), contender.command.end());
  Run(command, work);
  contender.check(corpus, work);
  std::map<std::string, double> calls;
  std::ifstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string field; words >> field;) fields.push_back(field);
    // % time, seconds, usecs/call, calls, [errors,] syscall
    if (fields.size() < 5 || !std::isdigit(static_cast<unsigned char>(fields[0][0])) ||
        fields.back() == "total")
      continue;
    calls[fields.back()] = std::stod(fields[3]);
  }
  fs::remove_all(work);
  return calls;
}

// What 200 files more cost in system calls, per file: the start-up and the hand-over drop out.
void CallsPerFile(const Contender& contender, const fs::path& root) {
  const fs::path fewer = root / "calls-200", more = root / "calls-400";
  GenerateSmall(fewer, 200);
  GenerateSmall(more, 400);
  const auto base = CountCalls(contender, fewer, root / "work");
  auto extra = CountCalls(contender, more, root / "work");
  double total = 0;
  for (auto& [name, count] : extra) {
    count = (count - (base.contains(name) ? base.at(name) : 0)) / 200;
    total += count;
  }
  std::printf("  %-20s %5.1f per file:", contender.name.c_str(), total);
  for (const auto& [name, count] : extra) {
    if (count >= 0.05) std::printf(" %s %.1f", name.c_str(), count);
  }
  std::printf("\n");
  fs::remove_all(fewer);
  fs::remove_all(more);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::string tag = "taxfeed_bench." + std::to_string(getpid());
  const fs::path root = fs::path(argc > 2 ? argv[2] : "/dev/shm") / tag;
  const fs::path diskRoot = fs::path(argc > 3 ? argv[3] : "/var/tmp") / tag;
  if (runs < 1 || !OnTmpfs(root.parent_path()))
    Fail("usage: taxfeed_bench [runs] [tmpfs folder] [disk folder]");
  const fs::path small = root / "corpus-small", big = root / "corpus-big";
  GenerateSmall(small, 2000);
  GenerateBig(big);
  std::printf("%d runs of each, turn about; medians of the times and of the run-by-run ratios\n", runs);
  std::ostringstream size;
  size << std::fixed << std::setprecision(1) << Megabytes(small) / 2;
  Compare("2000 client files of " + size.str() + " KB on tmpfs", small, root / "scratch", runs, false,
          {Taxfeed(), Cp(), SafeCopy("safe copy"), SafeCopy("safe copy, checked", "--checked")}, {{"safe copy", 1.3}});
  Compare("one file of " + std::to_string(static_cast<int>(Megabytes(big))) + " MB on tmpfs", big,
          root / "scratch", runs, false, {Taxfeed(), Cp(), SafeCopy("safe copy")}, {{"safe copy", 1.5}});
  fs::remove_all(big);
  if (OnTmpfs(diskRoot.parent_path()) || !fs::is_directory(diskRoot.parent_path())) {
    std::printf("300 client files on a disk: skipped, %s is no disk-backed folder\n",
                diskRoot.parent_path().c_str());
  } else {
    const fs::path disk = diskRoot / "corpus-disk";
    GenerateSmall(disk, 300);
    Compare("300 client files on the disk in " + diskRoot.parent_path().string(), disk, diskRoot / "scratch",
            runs, true, {Taxfeed(), SafeCopy("safe copy, one sync", "--sync-once"), SafeCopy("safe copy"), Cp()}, {{"safe copy, one sync", 1.2}});
    fs::remove_all(diskRoot);
  }
  if (OnPath("strace")) {
    std::printf("system calls per small file (tmpfs; goal for taxfeed <= 10)\n");
    CallsPerFile(Taxfeed(), root);
    CallsPerFile(SafeCopy("safe copy"), root);
  } else {
    std::printf("system calls per small file: skipped, strace is not installed\n");
  }
  fs::remove_all(root);
}
