// The program's start, its command tail and environment, and its end.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/process/arguments.h"
#include "platform/process/chain.h"
#include "platform/process/process.h"
#include "platform/process/start_on.h"
#include "platform/process/whole_program.h"
#include "platform/terminal/terminal.h"

namespace platform::process {

namespace {

std::string commandTail;

// Descriptors 0, 1 and 2 are the console's. One that is closed is opened on /dev/null before the
// program makes any descriptor of its own, which would otherwise take its number: a pipe read as the
// keyboard, a file written as the screen.
void OpenStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) != fd) _exit(127);
  }
}

}  // namespace

void StartProgram(int argc, char** argv) {
  OpenStandardDescriptors();
  ReadInWholeProgram();
  StartProgramOn(terminal::Start(chain::Join()), std::vector<std::string>(argv + 1, argv + argc));
}

void StartProgramOn(console::Backend& console, const std::vector<std::string>& arguments) {
  commandTail = BuildCommandTail(arguments);
  console::Use(console);
}

std::string_view DosCommandTail() { return commandTail; }

std::vector<std::string> CArguments() { return SplitCommandTail(commandTail); }

std::optional<std::string> Environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetHangUpHandler(void (*handler)()) { console::SetHangUpHandler(handler); }

void DosExit(Byte exitCode) { console::Exit(exitCode); }

void DosExitWithMessage(std::string_view message, Byte exitCode) {
  console::Current().RestoreForMessage();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(nullptr);
  // Nothing of the program's screen is shown again over the message.
  console::Abort(exitCode);
}

}  // namespace platform::process
