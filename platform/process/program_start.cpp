// INT 21h function 4Bh in overlay form: find the program as DOS does, then let it replace us.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/process/process.h"
#include "platform/process/program_search.h"

namespace platform {
namespace {

// The DOS error code of a failed start, from the host's errno.
Status ExecFailure(int error) {
  switch (error) {
    case E2BIG:
      return 10;  // bad environment
    case ENOEXEC:
      return 11;  // invalid format
    default:
      return dos::DosErrorFromHost(error, false);
  }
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
  return S_ISDIR(info.st_mode) ? dos::kFileNotFound : dos::kOk;
}

bool NotFound(Status status) { return status == dos::kFileNotFound || status == dos::kPathNotFound; }

}  // namespace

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
      std::string hostPath = place.empty() ? dos::HostPath(name.c_str()) : dos::HostPathIn(place, name);
      Status status = Probe(hostPath);
      if (status == dos::kOk) {
        return ExecFailure(console::Current().Replace(hostPath, std::string(programName), arguments));
      }
      if (!NotFound(status)) return status;
      if (firstFailure == dos::kOk) firstFailure = status;
    }
  }
  return firstFailure;
}

}  // namespace platform
