#include "toolbox/dos/programs.h"

#include <string>
#include <vector>

#include "platform/process.h"

Status RunProgram(std::string_view commandLine) {
  std::size_t space = commandLine.find(' ');
  if (space == std::string_view::npos) return platform::DosExec(commandLine, {});
  return platform::DosExec(commandLine.substr(0, space), {std::string(commandLine.substr(space + 1))});
}

void Terminate(Byte exitCode) { platform::DosExit(exitCode); }

void TerminateNormally() { Terminate(0); }
