#include "platform/program_host.h"

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/dos_resolve.h"

namespace platform {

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

std::string ProgramInDirectory(const std::string& hostDirectory, const std::string& dosName) {
  dos::DosPath parsed;
  if (dos::ParseDosPath(dosName, parsed) != dos::kOk) return "";
  std::string path = hostDirectory;
  for (const std::string& component : parsed.components) {
    std::string hostName = component;
    struct stat info {};
    if (component != "." && component != "..") dos::LookUpName(path, component, hostName, info);
    // A name not there keeps its spelling: the probe of the whole path then finds nothing.
    path = dos::JoinHostPath(path, hostName);
  }
  return path;
}

}  // namespace platform
