// The run time's system(): COMSPEC /c <command>, or command.com along PATH, waited for.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"
#include "platform/program_host.h"
#include "platform/program_search.h"
#include "platform/session.h"

extern char** environ;

namespace platform {
namespace {

struct Candidate {
  std::string hostPath;
  bool fromPath;  // found along PATH: only "not found" lets the search go on
};

std::vector<Candidate> Candidates() {
  std::vector<Candidate> candidates;
  if (std::optional<std::string> comspec = Environment("COMSPEC"); comspec && !comspec->empty()) {
    candidates.push_back({*comspec, false});
  }
  for (const std::string& directory : program_search::PathDirectories(Environment("PATH").value_or(""))) {
    candidates.push_back({ProgramInDirectory(directory, "command.com"), true});
  }
  return candidates;
}

}  // namespace

void RunCommandProcessor(std::string_view commandText) {
  // Everything the child needs is made before the fork: it only calls execve and _exit.
  std::vector<Candidate> candidates = Candidates();
  std::string option = "/c", text(commandText);
  std::vector<char*> argv{nullptr, option.data(), text.data(), nullptr};
  session::SuspendTerminal();
  pid_t child = fork();
  if (child == 0) {
    for (Candidate& candidate : candidates) {
      argv[0] = candidate.hostPath.data();
      execve(candidate.hostPath.c_str(), argv.data(), environ);
      if (candidate.fromPath && errno != ENOENT && errno != ENOTDIR) break;
    }
    _exit(127);
  }
  if (child > 0) {
    int outcome = 0;
    while (waitpid(child, &outcome, 0) < 0 && errno == EINTR) {
    }
  }
  session::ResumeTerminal();
}

}  // namespace platform
