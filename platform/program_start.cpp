// INT 21h function 4Bh in overlay form: find the program as DOS does, then let it replace us.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/process.h"
#include "platform/program_host.h"
#include "platform/program_search.h"
#include "platform/session.h"

namespace platform {
namespace {

// The pointers lead into the strings themselves, so `texts` must outlive the result and stay
// unchanged; execve finds the end of a list by the closing nullptr.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Whether a program file is there: kOk, a not-found code (the look-up goes on), or another code.
Status Probe(const std::string& hostPath) {
  if (hostPath.empty()) return dos::kPathNotFound;
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) {
    if (errno == ENOENT) return dos::kFileNotFound;
    if (errno == ENOTDIR) return dos::kPathNotFound;
    return ExecFailure(errno);
  }
  // A directory that bears the program's name counts as not found, so the search passes over it.
  return S_ISDIR(info.st_mode) ? dos::kFileNotFound : dos::kOk;
}

bool NotFound(Status status) { return status == dos::kFileNotFound || status == dos::kPathNotFound; }

Status Start(const std::string& hostPath, std::string_view programName,
             const std::vector<std::string>& arguments) {
  if (session::Headless()) {
    if (access(hostPath.c_str(), X_OK) != 0) return ExecFailure(errno);
    session::HeadlessStarted(hostPath, arguments);
  }
  std::vector<std::string> argumentTexts{std::string(programName)};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = session::PrepareExec();
  // Pointers are taken only once both lists are complete, since adding a string could move the
  // others.
  std::vector<char*> argv = PointersTo(argumentTexts);
  std::vector<char*> envp = PointersTo(environment);
  execve(hostPath.c_str(), argv.data(), envp.data());
  // execve comes back only on failure; errno is saved at once because ExecFailed may overwrite it.
  int error = errno;
  session::ExecFailed();
  return ExecFailure(error);
}

}  // namespace

// Tries every candidate name in one place before going on to the next. The first file found
// decides: when it fails to start, that status is returned and no later place is tried.
Status DosExec(std::string_view programName, const std::vector<std::string>& arguments) {
  if (programName.empty()) return dos::kFileNotFound;
  std::vector<std::string> names = program_search::CandidateNames(programName);
  std::vector<std::string> places{""};  // the current directory first
  if (program_search::SearchedAlongPath(programName)) {
    for (std::string& directory : program_search::PathDirectories(Environment("PATH").value_or(""))) {
      places.push_back(std::move(directory));
    }
  }
  Status firstFailure = dos::kOk;
  for (const std::string& place : places) {
    for (const std::string& name : names) {
      std::string hostPath = place.empty() ? dos::HostPath(name.c_str()) : ProgramInDirectory(place, name);
      Status status = Probe(hostPath);
      if (status == dos::kOk) return Start(hostPath, programName, arguments);
      if (!NotFound(status)) return status;
      // The earliest not-found code is the one reported: kFileNotFound from the current directory
      // stands even if a later PATH directory gives kPathNotFound.
      if (firstFailure == dos::kOk) firstFailure = status;
    }
  }
  return firstFailure;
}

}  // namespace platform
