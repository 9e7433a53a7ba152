// DOS's part of a program start (INT 21h function 4Bh): the program file found and read. A drive that
// is not ready meets the critical-error handler here, as in every other DOS service.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host.h"
#include "platform/dos/host_path.h"
#include "platform/dos/names.h"
#include "platform/dos/resolve.h"

namespace platform::dos {
namespace {

// The host path of the program file the DOS name names: kOk, kFileNotFound or kPathNotFound when
// there is none, or the status of a host error.
Status Locate(const std::string& hostDirectory, const std::string& dosName, std::string& hostPath) {
  if (hostDirectory.empty()) {
    HostEntry entry;
    if (const Status status = ResolveEntry(dosName, entry); status != kOk) return status;
    if (!entry.exists) return kFileNotFound;
    if (S_ISDIR(entry.info.st_mode)) return kFileNotFound;
    hostPath = entry.path;
    if (hostPath.starts_with("./")) {
      char current[PATH_MAX];
      if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
      hostPath = JoinHostPath(current, std::string_view(hostPath).substr(2));
    }
    return kOk;
  }
  hostPath = HostPathIn(hostDirectory, dosName);
  if (hostPath.empty()) return kPathNotFound;
  struct stat info {};
  if (host::LookAt(host::kHere, hostPath.c_str(), info) != 0)
    return errno == ENOTDIR ? Status{kPathNotFound} : LastHostError(false);
  return S_ISDIR(info.st_mode) ? kFileNotFound : kOk;
}

}  // namespace

Status LoadProgramFile(const std::string& hostDirectory, const std::string& dosName,
                       const std::function<Status(const std::string& hostPath)>& start, bool& found) {
  found = false;
  const Byte drive = hostDirectory.empty() ? DriveOfPath(dosName) : kDriveC;
  return WithCriticalErrors(drive, false, [&]() -> Status {
    std::string hostPath;
    if (const Status status = Locate(hostDirectory, dosName, hostPath); status != kOk) return status;
    found = true;
    return start(hostPath);
  });
}

}  // namespace platform::dos
