#include "toolbox/dos/programs.h"

#include <string>
#include <vector>

#include "platform/process/process.h"

using platform::Byte;
using platform::Status;

namespace toolbox {

// An empty argument text after the space is no argument at all, as an empty DOS command tail is.
Status RunProgram(std::string_view commandLine) {
  std::size_t space = commandLine.find(' ');
  if (space == std::string_view::npos || space + 1 == commandLine.size())
    return platform::process::DosExec(commandLine.substr(0, space), {});
  return platform::process::DosExec(commandLine.substr(0, space),
                                    {std::string(commandLine.substr(space + 1))});
}

void Terminate(Byte exitCode) { platform::process::DosExit(exitCode); }

void TerminateNormally() { Terminate(0); }

}  // namespace toolbox
