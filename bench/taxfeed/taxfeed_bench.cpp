// Times taxfeed converting a corpus of client data files against cp copying the same files into
// another folder, both on a tmpfs, where the disk drops out and the program's own cost shows.
//   taxfeed_bench [runs] [tmpfs folder]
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
#include <random>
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

void Generate(const fs::path& small, const fs::path& big) {
  fs::create_directories(small);
  fs::create_directories(big);
  ClientWriter writer(1994);
  for (int client = 1; client <= 2000; ++client) {
    std::string text = writer.Header(client);
    for (int line = 7; line < 200; ++line) text += writer.BodyLine();
    text += "EOF OF CLIENT DATA\r\n";
    char name[16];
    std::snprintf(name, sizeof name, "CL%05d.INT", client);
    WriteFile(small / name, text);
  }
  std::string text = writer.Header(0);
  while (text.size() < 50u * 1000 * 1000) text += writer.BodyLine();
  WriteFile(big / "BIGCLIEN.INT", text);
}

// The main program that taxfeed hands over to: ends at once.
void PlaceMainProgram(const fs::path& folder) { fs::create_symlink("/bin/true", folder / "TAXORBIT.EXE"); }

double Run(const std::vector<std::string>& command, const fs::path& folder) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(1);
  }
  return seconds;
}

// Every client file became a taxpayer file and is gone.
void CheckConverted(const fs::path& corpus, const fs::path& site) {
  auto count = [](const fs::path& folder) { return std::distance(fs::directory_iterator(folder), {}); };
  if (!fs::is_directory(site / "DATA") || count(site / "DATA") != count(corpus) || count(site) != 2) {
    std::fprintf(stderr, "taxfeed did not convert every file in %s\n", site.c_str());
    std::exit(1);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Compare(const char* what, const fs::path& corpus, const fs::path& scratch, int runs, double goal) {
  std::vector<double> taxfeed, cp;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(corpus, scratch / "site");
    PlaceMainProgram(scratch / "site");
    taxfeed.push_back(Run({TAXFEED_PROGRAM}, scratch / "site"));
    CheckConverted(corpus, scratch / "site");
    fs::create_directories(scratch / "copy");
    cp.push_back(Run({"/bin/cp", "-r", corpus.string() + "/.", (scratch / "copy").string()}, scratch));
  }
  double t = Median(taxfeed), c = Median(cp);
  std::printf("%-28s taxfeed %8.1f ms   cp %8.1f ms   ratio %5.2f (goal %.0fx)\n", what, t * 1e3, c * 1e3, t / c,
              goal);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  fs::path root = fs::path(argc > 2 ? argv[2] : "/dev/shm") / ("taxfeed_bench." + std::to_string(getpid()));
  fs::path small = root / "corpus-small", big = root / "corpus-big";
  Generate(small, big);
  std::printf("corpus: 2000 client files, %.1f MB; one file of %.1f MB without end line; %d runs each\n",
              [&] {
                double bytes = 0;
                for (const auto& entry : fs::directory_iterator(small)) bytes += static_cast<double>(entry.file_size());
                return bytes / 1e6;
              }(),
              static_cast<double>(fs::file_size(big / "BIGCLIEN.INT")) / 1e6, runs);
  Compare("2000 small files", small, root / "scratch", runs, 2);
  Compare("one 50 MB file", big, root / "scratch", runs, 3);
  fs::remove_all(root);
}
