// Real program starts and the command processor, in child processes. The headless console is never
// used here: once on, it would take the starts.
#include <sys/resource.h>

#include "platform/process/tests/program_fixture.h"
#include "tests/support/child_process.h"

namespace {

// A real start in a child: the program replaces the child, which never comes back.
TEST_F(ProgramStart, RealStartReplacesTheProcessAndFailureReturns) {
  fs::path exe = Program(Work() / "Prog.Exe");
  ChildOutcome child = RunChild([](int) {
    DosExec("PROG", {"  JOHN \t*  "});
    return 99;
  });
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  // The argument text arrives as one argument.
  EXPECT_EQ(Log(), "  JOHN \t*  |");

  child = RunChild([](int) { return static_cast<int>(DosExec("NOSUCH", {})); });
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), platform::dos::kFileNotFound);

  // Neither a program nor a script: the format is refused.
  std::ofstream(Work() / "JUNK.EXE") << "MZ, but nothing a host can run\n";
  fs::permissions(Work() / "JUNK.EXE", fs::perms::owner_all);
  child = RunChild([](int) { return static_cast<int>(DosExec("JUNK", {})); });
  EXPECT_EQ(child.ExitCode(), platform::dos::kBadFormat);
}

TEST_F(ProgramStart, CommandProcessorGetsTheCommandAsOneArgumentAndIsWaitedFor) {
  fs::path comspec = Program(Root() / "shell" / "MYCMD");
  setenv("COMSPEC", comspec.c_str(), 1);
  platform::process::RunCommandProcessor("del  a;b \t$(x).int > Nul");
  EXPECT_EQ(Log(), "/c|del  a;b \t$(x).int > Nul|");
  fs::remove(Root() / "log");

  // COMSPEC that cannot be started, then not set: command.com along PATH, case-blind.
  Program(Root() / "bin" / "Command.Com");
  SetPath((Root() / "nothing").string() + ":" + (Root() / "bin").string());
  setenv("COMSPEC", (Root() / "missing.com").c_str(), 1);
  platform::process::RunCommandProcessor("MD .\\SYS");
  unsetenv("COMSPEC");
  platform::process::RunCommandProcessor("DEL X");
  EXPECT_EQ(Log(), "/c|MD .\\SYS|/c|DEL X|");

  // Nothing to start: the call says so.
  SetPath("");
  EXPECT_EQ(platform::process::RunCommandProcessor("DEL X"), platform::dos::kFileNotFound);
}

// No process can be made (a user at the limit of processes): the call says so instead of success.
TEST_F(ProgramStart, CommandProcessorThatCannotBeForkedIsReported) {
  setenv("COMSPEC", "/bin/true", 1);
  const ChildOutcome child = RunChild([](int) {
    const rlimit none{0, 0};
    // Root is not held to the limit: the child gives up root first.
    if (setrlimit(RLIMIT_NPROC, &none) != 0 || (getuid() == 0 && setuid(65534) != 0)) return 100;
    return static_cast<int>(platform::process::RunCommandProcessor("DEL X"));
  });
  unsetenv("COMSPEC");
  EXPECT_EQ(child.ExitCode(), platform::dos::kInsufficientMemory);
}

// Two starts in a row, each handing its own tail on: padding blanks and a tab arrive intact.
TEST_F(ProgramStart, CommandTailSurvivesTwoStartsInARow) {
  fs::copy_file(TAIL_RELAY, Work() / "Relay.Exe");
  fs::permissions(Work() / "Relay.Exe", fs::perms::owner_all);
  const ChildOutcome child = RunChild([&](int) {
    setenv("RELAY_LOG", (Root() / "relay.log").c_str(), 1);
    setenv("RELAY_HOPS", "1", 1);
    DosExec("RELAY", {"  padded \t tail  "});
    return 99;
  });
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_EQ(ReadHostFile(Root() / "relay.log"),
            "[RELAY][   padded \t tail  ][padded,tail,]\n"
            "[relay][   padded \t tail  ][padded,tail,]\n");
}

}  // namespace
