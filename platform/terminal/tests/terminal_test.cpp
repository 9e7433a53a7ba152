// The program's life on a real console whose input is not a terminal: each case runs in a child
// process, since it installs signal handlers and ends the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/console/console.h"
#include "platform/display/video.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "platform/terminal/hand_over_file.h"
#include "platform/timer/timer.h"
#include "tests/support/child_process.h"

namespace platform {
namespace {

// Runs body in a child whose standard input holds `input` and whose standard output is /dev/null;
// returns the wait status. A body that returns ends the child with 100.
int RunOnInput(std::string_view input, const std::function<void()>& body) {
  const ChildOutcome outcome = RunChild([&](int) {
    int fds[2];
    if (pipe(fds) != 0) return 101;
    if (write(fds[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return 102;
    close(fds[1]);
    dup2(fds[0], STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    char name[] = "program";
    char* argv[] = {name, nullptr};
    process::StartProgram(1, argv);
    body();
    return 100;
  });
  return outcome.status;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }

// Ends the child with 40 + how many keys were read as expected before.
int keysRight = 0;
void EndWithKeyCount() { process::DosExit(static_cast<Byte>(40 + keysRight)); }

TEST(Session, InputBytesAreDecodedAsAtATerminal) {
  const int status = RunOnInput("a\x1b[A\x1bOP\r", [] {
    if (keyboard::BiosReadKey() != 0x1E61) _exit(1);
    if (keyboard::BiosReadKey() != 0x4800) _exit(2);
    if (keyboard::BiosReadKey() != 0x3B00) _exit(3);
    if (keyboard::BiosReadKey() != 0x1C0D) _exit(4);
    process::DosExit(0);
  });
  EXPECT_EQ(ExitCode(status), 0);
}

TEST(Session, EndOfInputWithoutHandlerEndsWithCodeOne) {
  EXPECT_EQ(ExitCode(RunOnInput("ab",
                                [] {
                                  keyboard::BiosReadKey();
                                  keyboard::BiosReadKey();
                                  keyboard::BiosReadKey();
                                })),
            1);
  EXPECT_EQ(ExitCode(RunOnInput("",
                                [] {
                                  while (!keyboard::DosInputStatus()) {
                                  }
                                })),
            1)
      << "a status loop ends too";
}

TEST(Session, EndOfInputGoesToTheHangUpHandler) {
  const int status = RunOnInput("xy", [] {
    process::SetHangUpHandler(EndWithKeyCount);
    keysRight += keyboard::BiosReadKey() == 0x2D78;
    keysRight += keyboard::DosReadNoEcho() == 'y';
    keyboard::BiosReadKey();
  });
  EXPECT_EQ(ExitCode(status), 42);
}

// What the hang-up handler does before it ends the program: it leaves the key count in the pipe, as a
// real handler releases what the run holds.
int handlerPipe = -1;
void ReportAndEnd() {
  const char count = static_cast<char>('0' + keysRight);
  if (write(handlerPipe, &count, 1) != 1) _exit(103);
  process::DosExit(99);
}

TEST(Session, EveryEndingSignalRunsTheHandlerAtTheNextWaitPointThenEndsByItself) {
  for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGRTMIN + 3}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    handlerPipe = fds[1];
    const int status = RunOnInput("k", [signal] {
      process::SetHangUpHandler(ReportAndEnd);
      raise(signal);
      keysRight = 1;  // still running after the signal: the handler waits for a wait point
      timer::WaitForNextTick();
    });
    close(fds[1]);
    char count = 0;
    EXPECT_EQ(read(fds[0], &count, 1), 1) << "the handler did not run for " << signal;
    close(fds[0]);
    EXPECT_EQ(count, '1') << signal;
    EXPECT_EQ(ExitCode(status), -signal) << "the exit code of the handler stands in for the signal";
  }
}

TEST(Session, HangUpSignalWithoutHandlerTakesTheDefaultAction) {
  const int status = RunOnInput("k", [] {
    raise(SIGTERM);
    _exit(3);
  });
  EXPECT_EQ(ExitCode(status), -SIGTERM);
}

TEST(Session, CrashSignalsStillTakeTheirDefaultAction) {
  const int status = RunOnInput("", [] { raise(SIGBUS); });
  EXPECT_EQ(ExitCode(status), -SIGBUS);
}

TEST(Session, ScreenSurvivesAProgramStart) {
  const int status = RunOnInput("", [] {
    Byte* memory =
        display::VideoMemory(display::BiosVideoMode() == 7 ? display::kMonoSegment : display::kColourSegment);
    memory[0] = 'Q';
    memory[1] = 0x1F;
    display::VideoMemory(display::kMonoSegment)[3998] = 'm';
    display::BiosSetCursorPosition(12, 34);
    display::BiosSetCursorType(0x2000);
    const Byte mode = display::BiosVideoMode();
    // The start runs once the console has handed its screen over: in its place, what the started
    // program's StartProgram finds, in a fresh copy of the layer's state.
    console::Current().Replace({"", {}, [&](const std::vector<std::string>& environment, int, bool) {
                                  for (const std::string& entry : environment) {
                                    if (entry.rfind(terminal::kHandOverVariable, 0) == 0) putenv(strdup(entry.c_str()));
                                  }
                                  memory[0] = 0;
                                  display::VideoMemory(display::kMonoSegment)[3998] = 0;
                                  display::BiosSetCursorPosition(0, 0);
                                  char name[] = "started";
                                  char* argv[] = {name, nullptr};
                                  process::StartProgram(1, argv);
                                  const display::CursorState cursor = display::BiosCursor();
                                  const bool same =
                                      display::BiosVideoMode() == mode && memory[0] == 'Q' &&
                                      memory[1] == 0x1F &&
                                      display::VideoMemory(display::kMonoSegment)[3998] == 'm' &&
                                      cursor.row == 12 && cursor.column == 34 && cursor.type == 0x2000 &&
                                      std::getenv(terminal::kHandOverVariable) == nullptr;
                                  _exit(same ? 0 : 1);
                                  return 0;
                                }});
    _exit(2);
  });
  EXPECT_EQ(ExitCode(status), 0);
}

TEST(Session, CommandTailFromTheArguments) {
  const ChildOutcome outcome = RunChild([](int) {
    char a0[] = "corvlan", a1[] = "SMITHJ", a2[] = "/M", a3[] = "*";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    process::StartProgram(4, argv);
    return process::DosCommandTail() == " SMITHJ /M *" && process::CArguments().size() == 3 ? 0 : 1;
  });
  EXPECT_EQ(outcome.ExitCode(), 0);
}

}  // namespace
}  // namespace platform
