// The program's start, its command tail and environment, and its end.
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/process/arguments.h"
#include "platform/process/process.h"
#include "platform/process/start_on.h"
#include "platform/terminal/terminal.h"

namespace platform {

namespace {

std::string commandTail;

}  // namespace

void StartProgram(int argc, char** argv) {
  StartProgramOn(terminal::Start(), std::vector<std::string>(argv + 1, argv + argc));
}

void StartProgramOn(console::Backend& console, const std::vector<std::string>& arguments) {
  commandTail = BuildCommandTail(arguments);
  console::Use(console);
}

std::string_view CommandTail() { return commandTail; }

std::vector<std::string> CArguments() { return SplitCommandTail(commandTail); }

std::optional<std::string> Environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetHangUpHandler(void (*handler)()) { console::SetHangUpHandler(handler); }

void DosExit(Byte exitCode) { console::Exit(exitCode); }

}  // namespace platform
