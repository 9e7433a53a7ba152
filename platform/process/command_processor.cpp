// The run time's system(): COMSPEC /c <command>, or command.com along PATH, waited for.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "platform/process/program_image.h"
#include "platform/process/program_search.h"

extern char** environ;

namespace platform::process {
namespace {

bool IsProgramFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The folder of the running program's own file; a program started from its copy in memory finds it in
// the copy's path.
std::string OwnFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string own = program_image::CopiedFrom(std::string(path, static_cast<std::size_t>(length)));
  return own.substr(0, own.rfind('/') + 1);
}

// COMSPEC when it can be started; otherwise the first command.com along PATH; otherwise the one
// beside the running program's own file, as a site keeps it. Empty when none.
std::string CommandProcessor() {
  if (std::optional<std::string> comspec = Environment("COMSPEC");
      comspec && IsProgramFile(*comspec) && access(comspec->c_str(), X_OK) == 0) {
    return *comspec;
  }
  std::vector<std::string> folders = program_search::PathDirectories(Environment("PATH").value_or(""));
  if (const std::string own = OwnFolder(); !own.empty()) folders.push_back(own);
  for (const std::string& directory : folders) {
    std::string hostPath = dos::HostPathIn(directory, "command.com");
    if (IsProgramFile(hostPath)) return hostPath;
  }
  return "";
}

}  // namespace

bool CommandProcessorFound() { return !CommandProcessor().empty(); }

Status RunCommandProcessor(std::string_view commandText) {
  std::string program = CommandProcessor();
  if (program.empty()) return dos::kFileNotFound;
  // Everything the child needs is made before the fork: it only calls execve and _exit.
  std::string option = "/c", text(commandText);
  std::vector<char*> argv{program.data(), option.data(), text.data(), nullptr};
  console::Current().Suspend();
  const pid_t child = fork();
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
  // No process for the command processor: DOS's answer when there is no room to load it.
  return child > 0 ? dos::kOk : dos::kInsufficientMemory;
}

}  // namespace platform::process
