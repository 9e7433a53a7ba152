// The program look-up through the headless console (the whole look-up runs, the start is reported
// back), and real starts in a child process.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/process.h"

namespace fs = std::filesystem;
using platform::DosExec;
namespace headless = platform::headless;

namespace {

class ProgramStart : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/blg_start_XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directory(root_ / "work");
    oldDirectory_ = fs::current_path();
    fs::current_path(root_ / "work");
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", "", 1);
  }
  void TearDown() override {
    fs::current_path(oldDirectory_);
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(root_);
  }

  // A program file: a shell script that records its arguments in `log` beside the work directory.
  fs::path Program(const fs::path& where, fs::perms mode = fs::perms::owner_all) {
    fs::create_directories(where.parent_path());
    std::ofstream(where) << "#!/bin/sh\nprintf '%s|' \"$@\" >> " << (root_ / "log") << "\n";
    fs::permissions(where, mode);
    return where;
  }
  fs::path Work() const { return root_ / "work"; }
  fs::path Root() const { return root_; }
  void SetPath(const std::string& value) { setenv("PATH", value.c_str(), 1); }

  // Runs DosExec on the headless console: the host path started, or empty and the status returned.
  std::pair<std::string, Status> Exec(const std::string& name, std::vector<std::string> arguments = {}) {
    headless::Reset();
    Status status = 0;
    headless::Outcome outcome = headless::Run([&] { status = DosExec(name, arguments); });
    if (outcome.end != headless::Outcome::End::Started) return {"", status};
    EXPECT_EQ(outcome.arguments, arguments);
    return {fs::path(outcome.program).lexically_normal().string(), 0};
  }
  std::string Log() const {
    std::ifstream in(root_ / "log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path root_, oldDirectory_;
  std::string oldPath_;
};

std::string Norm(const fs::path& path) { return path.lexically_normal().string(); }

TEST_F(ProgramStart, CurrentDirectoryCaseBlindComBeforeExe) {
  fs::path com = Program(Work() / "Prog.Com");
  fs::path exe = Program(Work() / "PROG.EXE");
  EXPECT_EQ(Exec("prog", {"JOHN *"}).first, Norm(com));
  EXPECT_EQ(Exec("PROG.exe").first, Norm(exe));
  fs::remove(com);
  EXPECT_EQ(Exec("pRoG").first, Norm(exe));
}

TEST_F(ProgramStart, CurrentDirectoryFirstThenPathInOrder) {
  fs::path first = Program(Root() / "first" / "prog.exe");
  Program(Root() / "second" / "PROG.COM");
  // In each directory .com before .exe, but the directories in PATH's order.
  SetPath((Root() / "missing").string() + ":" + (Root() / "first").string() + ":" + (Root() / "second").string());
  EXPECT_EQ(Exec("PROG").first, Norm(first));
  fs::path here = Program(Work() / "prog.exe");
  EXPECT_EQ(Exec("PROG").first, Norm(here));
}

TEST_F(ProgramStart, RelativeNamesAreSearchedWithEachPathDirectoryInFront) {
  fs::path nested = Program(Root() / "bin" / "Tools" / "TAXORBIT.EXE");
  SetPath((Root() / "bin").string());
  EXPECT_EQ(Exec("tools\\taxorbit").first, Norm(nested));
  fs::path dotted = Program(Root() / "bin" / "RUN.COM");
  EXPECT_EQ(Exec(".\\run").first, Norm(dotted));
}

TEST_F(ProgramStart, RootedAndDriveNamesAreNotSearchedAlongPath) {
  Program(Root() / "bin" / "PROG.EXE");
  Program(Root() / "bin" / "bin" / "PROG.EXE");
  SetPath((Root() / "bin").string());
  for (const char* name : {"\\PROG", "/PROG", "C:PROG", "\\bin\\PROG", "/bin/PROG"}) {
    auto [started, status] = Exec(name);
    EXPECT_EQ(started, "") << name;
    EXPECT_TRUE(status == platform::dos::kFileNotFound || status == platform::dos::kPathNotFound) << name;
  }
}

TEST_F(ProgramStart, FailuresReturnTheDosCode) {
  Program(Root() / "bin" / "PROG.COM");
  SetPath((Root() / "bin").string());
  EXPECT_EQ(Exec("").second, platform::dos::kFileNotFound);
  EXPECT_EQ(Exec(" PROG").second, platform::dos::kFileNotFound);
  EXPECT_EQ(Exec("NOSUCH").second, platform::dos::kFileNotFound);
  // A directory of the name is not a program: the search goes on.
  fs::create_directory(Work() / "PROG.COM");
  EXPECT_EQ(Exec("prog").first, Norm(Root() / "bin" / "PROG.COM"));
  fs::remove(Work() / "PROG.COM");
  // A program that is there but cannot be started stops the search.
  Program(Work() / "prog.com", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Exec("PROG").second, platform::dos::kAccessDenied);
}

// A real start in a child: the program replaces the child, which never comes back.
TEST_F(ProgramStart, RealStartReplacesTheProcessAndFailureReturns) {
  fs::path exe = Program(Work() / "Prog.Exe");
  pid_t child = fork();
  if (child == 0) {
    DosExec("PROG", {"  JOHN \t*  "});
    _exit(99);
  }
  int outcome = 0;
  waitpid(child, &outcome, 0);
  ASSERT_TRUE(WIFEXITED(outcome));
  EXPECT_EQ(WEXITSTATUS(outcome), 0);
  // The argument text arrives as one argument.
  EXPECT_EQ(Log(), "  JOHN \t*  |");

  child = fork();
  if (child == 0) _exit(DosExec("NOSUCH", {}));
  waitpid(child, &outcome, 0);
  ASSERT_TRUE(WIFEXITED(outcome));
  EXPECT_EQ(WEXITSTATUS(outcome), platform::dos::kFileNotFound);
}

TEST_F(ProgramStart, CommandProcessorGetsTheCommandAsOneArgumentAndIsWaitedFor) {
  fs::path comspec = Program(Root() / "shell" / "MYCMD");
  setenv("COMSPEC", comspec.c_str(), 1);
  platform::RunCommandProcessor("del  a;b \t$(x).int > Nul");
  EXPECT_EQ(Log(), "/c|del  a;b \t$(x).int > Nul|");
  fs::remove(Root() / "log");

  // COMSPEC that cannot be started, then not set: command.com along PATH, case-blind.
  Program(Root() / "bin" / "Command.Com");
  SetPath((Root() / "nothing").string() + ":" + (Root() / "bin").string());
  setenv("COMSPEC", (Root() / "missing.com").c_str(), 1);
  platform::RunCommandProcessor("MD .\\SYS");
  unsetenv("COMSPEC");
  platform::RunCommandProcessor("DEL X");
  EXPECT_EQ(Log(), "/c|MD .\\SYS|/c|DEL X|");

  // Nothing to start: the call returns all the same.
  SetPath("");
  platform::RunCommandProcessor("DEL X");
}

}  // namespace

namespace {

// Two starts in a row, each handing its own tail on: padding blanks and a tab arrive intact.
TEST_F(ProgramStart, CommandTailSurvivesTwoStartsInARow) {
  fs::copy_file(TAIL_RELAY, Work() / "Relay.Exe");
  fs::permissions(Work() / "Relay.Exe", fs::perms::owner_all);
  pid_t child = fork();
  if (child == 0) {
    setenv("RELAY_LOG", (Root() / "relay.log").c_str(), 1);
    setenv("RELAY_HOPS", "1", 1);
    DosExec("RELAY", {"  padded \t tail  "});
    _exit(99);
  }
  int outcome = 0;
  waitpid(child, &outcome, 0);
  ASSERT_TRUE(WIFEXITED(outcome));
  EXPECT_EQ(WEXITSTATUS(outcome), 0);
  std::ifstream in(Root() / "relay.log");
  std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(log,
            "[RELAY][   padded \t tail  ][padded,tail,]\n"
            "[relay][   padded \t tail  ][padded,tail,]\n");
}

}  // namespace
