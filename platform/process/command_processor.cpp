// The run time's system(): COMSPEC /c <command>, or command.com along PATH, waited for.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "platform/process/program_search.h"

extern char** environ;

namespace platform {
namespace {

bool IsProgramFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// COMSPEC when it can be started; otherwise the first command.com along PATH. Empty when neither.
std::string CommandProcessor() {
  if (std::optional<std::string> comspec = Environment("COMSPEC");
      comspec && IsProgramFile(*comspec) && access(comspec->c_str(), X_OK) == 0) {
    return *comspec;
  }
  for (const std::string& directory : program_search::PathDirectories(Environment("PATH").value_or(""))) {
    std::string hostPath = dos::HostPathIn(directory, "command.com");
    if (IsProgramFile(hostPath)) return hostPath;
  }
  return "";
}

}  // namespace

void RunCommandProcessor(std::string_view commandText) {
  std::string program = CommandProcessor();
  if (program.empty()) return;
  // Everything the child needs is made before the fork: it only calls execve and _exit.
  std::string option = "/c", text(commandText);
  std::vector<char*> argv{program.data(), option.data(), text.data(), nullptr};
  console::Current().Suspend();
  pid_t child = fork();
  if (child == 0) {
    execve(program.c_str(), argv.data(), environ);
    _exit(127);
  }
  if (child > 0) {
    int outcome = 0;
    while (waitpid(child, &outcome, 0) < 0 && errno == EINTR) {
    }
  }
  console::Current().Resume();
}

}  // namespace platform
